/*
 * Sends HTTP requests through libcurl behind a replaceable process-wide client. A request gets its
 * own handles, runs in the calling thread in short steps, and gathers the body through a
 * size-limited callback. Between steps the caller's waiting function may end it. Failures come
 * back as text in the answer, with any partial body dropped. A separate helper encodes text for
 * use in a URL path.
 */
#include "platform/http.h"

#include <curl/curl.h>

#include <chrono>
#include <mutex>

namespace platform {

namespace {

struct collector {
  std::string* text;
  std::size_t limit;
  bool toolong = false;
};

// curl may call this many times for one answer. The test comes before the append, so the text
// never exceeds the limit, though a body of exactly that size passes. The flag lets send give the
// real reason instead of curl's general write error.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* target) {
  auto* c = static_cast<collector*>(target);
  const std::size_t n = size * count;
  if (c->text->size() + n > c->limit) {
    c->toolong = true;
    return 0;  // ends the transfer with a write error
  }
  c->text->append(data, n);
  return n;
}

// Frees the curl objects on every way out of send. The order matters: the easy handle leaves the
// multi handle before either is cleaned up, and the header list goes last because curl uses it
// without copying it.
struct curlhandles {
  CURL* easy = nullptr;
  CURLM* multi = nullptr;
  curl_slist* list = nullptr;
  bool added = false;
  ~curlhandles() {
    if (added) curl_multi_remove_handle(multi, easy);
    if (multi) curl_multi_cleanup(multi);
    if (easy) curl_easy_cleanup(easy);
    if (list) curl_slist_free_all(list);
  }
};

// Rounds down to whole units of 1,048,576 bytes: the default limit, 16 << 20, gives "16 MB".
std::string megabytes(std::size_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

class curlclient : public httpclient {
 public:
  using httpclient::send;
  // The override below would hide the base class's four-argument send without the using line above
  // it. A null body is ignored for GET and sent as zero bytes for other methods.
  httpanswer send(const std::string& method, const std::string& url, const httpheaders& headers,
                  const std::string* body, const httpwait& wait) override {
    static std::once_flag started;
    // curl's global setup must come before any handle and is done once, even if several threads
    // make the first request together.
    std::call_once(started, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    httpanswer answer;
    curlhandles h;
    h.easy = curl_easy_init();
    h.multi = curl_multi_init();
    if (!h.easy || !h.multi) {
      answer.error = "The HTTP client could not start";
      return answer;
    }
    CURL* curl = h.easy;
    for (const auto& [name, value] : headers) h.list = curl_slist_append(h.list, (name + ": " + value).c_str());
    // No "Expect: 100-continue" round trip before a body.
    h.list = curl_slist_append(h.list, "Expect:");
    char error[CURL_ERROR_SIZE] = {0};
    collector sink{&answer.text, wait.maxanswerbytes};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, h.list);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, httpconnectseconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, wait.totalseconds);
    // Keeps curl from using signals for its timeouts, which would be unsafe in a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    if (method == "GET") {
      curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else {
      // Setting the post fields already makes the request a POST; for PUT or DELETE this replaces
      // just the verb.
      if (method != "POST") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
      const std::string empty;
      const std::string& b = body ? *body : empty;
      // The size must be set before the copy: curl then copies exactly that many bytes, where it
      // would otherwise stop at the first zero byte.
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(b.size()));
      curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, b.c_str());
    }
    curl_multi_add_handle(h.multi, curl);
    h.added = true;
    // The call runs in this thread in short steps, so the caller can keep its screen alive and
    // end the wait whenever the user asks.
    const auto start = std::chrono::steady_clock::now();
    int running = 1;
    CURLcode rc = CURLE_OK;
    bool multifailed = false;
    while (running) {
      if (curl_multi_perform(h.multi, &running) != CURLM_OK) {
        multifailed = true;
        break;
      }
      if (!running) break;
      // Sleeps until there is network activity or 100 ms have passed, so the waiting function is
      // asked regularly even when the service is silent.
      if (curl_multi_poll(h.multi, nullptr, 0, 100, nullptr) != CURLM_OK) {
        multifailed = true;
        break;
      }
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (wait.waiting && wait.waiting(seconds)) {
        answer.cancelled = true;
        answer.text.clear();
        answer.error = "The request was cancelled";
        return answer;
      }
    }
    if (!multifailed) {
      int queued = 0;
      // The loop's end does not tell whether the transfer succeeded; its result arrives in curl's
      // done message.
      while (CURLMsg* m = curl_multi_info_read(h.multi, &queued))
        if (m->msg == CURLMSG_DONE && m->easy_handle == curl) rc = m->data.result;
    }
    if (!multifailed && rc == CURLE_OK) {
      answer.ok = true;
    } else {
      answer.text.clear();
      // Tested first, because a body over the limit also leaves a write error in rc.
      if (sink.toolong)
        answer.error = "The answer is longer than " + megabytes(wait.maxanswerbytes);
      else if (multifailed)
        answer.error = "The HTTP client failed";
      else
        answer.error = error[0] ? std::string(error) : std::string(curl_easy_strerror(rc));
    }
    return answer;
  }
};

std::shared_ptr<httpclient>& current() {
  static std::shared_ptr<httpclient> client = std::make_shared<curlclient>();
  return client;
}

}  // namespace

httpclient& http() { return *current(); }

// Null puts a fresh libcurl client back. The previous client is released here, so a reference
// obtained from http() must not be used afterwards unless something else owns that client.
void sethttp(std::shared_ptr<httpclient> client) {
  current() = client ? std::move(client) : std::make_shared<curlclient>();
}

std::string urlpathsegment(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  // A segment of dots alone would step through the path: write them encoded too.
  const bool dotsonly = !text.empty() && text.find_first_not_of('.') == std::string::npos;
  std::string out;
  // Unsigned, so bytes above 127 give a valid index into the hex digits. A slash, 0x2F, splits
  // into 2 and 15 and becomes "%2F"; "v1.2" is unchanged, while ".." becomes "%2E%2E".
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
