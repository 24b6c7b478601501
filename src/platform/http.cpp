#include "platform/http.h"

#include <curl/curl.h>

#include <mutex>

namespace platform {

namespace {

std::size_t collect(char* data, std::size_t size, std::size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

class curlclient : public httpclient {
 public:
  httpanswer send(const std::string& method, const std::string& url, const httpheaders& headers,
                  const std::string* body) override {
    static std::once_flag started;
    std::call_once(started, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    httpanswer answer;
    CURL* curl = curl_easy_init();
    if (!curl) {
      answer.error = "The HTTP client could not start";
      return answer;
    }
    curl_slist* list = nullptr;
    for (const auto& [name, value] : headers) list = curl_slist_append(list, (name + ": " + value).c_str());
    // No "Expect: 100-continue" round trip before a body.
    list = curl_slist_append(list, "Expect:");
    char error[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.text);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, httpconnectseconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, httptotalseconds);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    if (method == "GET") {
      curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else {
      if (method != "POST") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
      const std::string empty;
      const std::string& b = body ? *body : empty;
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(b.size()));
      curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, b.c_str());
    }
    const CURLcode rc = curl_easy_perform(curl);
    if (rc == CURLE_OK) {
      answer.ok = true;
    } else {
      answer.text.clear();
      answer.error = error[0] ? std::string(error) : std::string(curl_easy_strerror(rc));
    }
    curl_slist_free_all(list);
    curl_easy_cleanup(curl);
    return answer;
  }
};

std::shared_ptr<httpclient>& current() {
  static std::shared_ptr<httpclient> client = std::make_shared<curlclient>();
  return client;
}

}  // namespace

httpclient& http() { return *current(); }

void sethttp(std::shared_ptr<httpclient> client) {
  current() = client ? std::move(client) : std::make_shared<curlclient>();
}

std::string urlpathsegment(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  // A segment of dots alone would step through the path: write them encoded too.
  const bool dotsonly = !text.empty() && text.find_first_not_of('.') == std::string::npos;
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || (c == '.' && !dotsonly) ||
        c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace platform
