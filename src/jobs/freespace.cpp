#include "jobs/freespace.h"

#include "core/files.h"
#include "platform/dialogs.h"

namespace jobs {

bool freespaceallowscopy(const std::string& drive, std::int64_t bytes, const std::string& title, bool removable) {
  core::flag error = 0;
  const std::int64_t free = core::diskfreespace(drive, error);
  if (error || 0.9 * static_cast<double>(free) >= static_cast<double>(bytes)) return true;
  const std::string crlf2 = "\r\n\r\n";
  core::playerrorsound();
  return platform::msgbox(std::string("Apparently, there is Not enough free space on ") +
                              (removable ? "USB Flash Drive " : "drive ") + drive + crlf2 +
                              "Only if you are sure there really is enough space, you can answer: No" + crlf2 +
                              "Suggest you exit this procedure now by answering: Yes." + crlf2 + "Exit this procedure?",
                          platform::yesno + platform::critical, title) != platform::resyes;
}

}  // namespace jobs
