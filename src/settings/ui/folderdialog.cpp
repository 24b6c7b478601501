/*
 * Turns the folder chosen in a Qt dialog into the program's drive-letter path. A drive is a folder
 * with a one-letter name under platform::drivesroot(). On the way in, startfolder finds a host
 * folder that exists; on the way out, drivepathofhostfolder names the choice or gives the empty
 * text. The preferences reach the dialog through parmshooks.winseek, once installfolderdialog has
 * set it.
 */
#include "settings/ui/folderdialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QString>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/paths.h"
#include "platform/text.h"
#include "settings/parms.h"

namespace fs = std::filesystem;

namespace settings {
namespace {

// Resolves links and dot parts as far as the path exists, so that root and choice compare alike;
// on an error the path is only tidied as text.
fs::path canonicalornormal(const fs::path& p) {
  std::error_code ec;
  fs::path c = fs::weakly_canonical(p, ec);
  return ec ? p.lexically_normal() : c;
}

// The host folder to open: the start folder when it exists, else its nearest existing parent
// on the same drive, else the drive itself (even when the drive folder is missing).
std::string startfolder(const std::string& drive, const std::string& folder) {
  std::string win = folder;
  // A folder without a drive letter gets the caller's drive: "D:" and "\TRILK97" make
  // "D:\TRILK97".
  if (win.size() < 2 || win[1] != ':') win = drive + win;
  bool ok = false;
  fs::path p = platform::hostpath(win, &ok);
  const fs::path top = platform::hostpath(win.substr(0, 2) + "\\");
  std::error_code ec;
  if (ok && !p.empty()) {
    for (fs::path q = p; !q.empty() && q != q.parent_path(); q = q.parent_path()) {
      if (fs::is_directory(q, ec)) return q.string();
      // The climb ends at the drive's top; the drives root is left to the fallback below.
      if (q == top) break;
    }
  }
  return fs::is_directory(top, ec) ? top.string() : platform::drivesroot();
}

}  // namespace

std::string drivepathofhostfolder(const std::string& hostfolder) {
  if (hostfolder.empty()) return "";
  const fs::path root = canonicalornormal(platform::drivesroot());
  const fs::path chosen = canonicalornormal(hostfolder);
  const fs::path relative = chosen.lexically_relative(root);
  // ".." means outside the root and "." the root itself; neither has a drive letter to give.
  if (relative.empty() || *relative.begin() == ".." || *relative.begin() == ".") return "";
  auto part = relative.begin();
  const std::string letter = part->string();
  if (letter.size() != 1 || !std::isalpha(static_cast<unsigned char>(letter[0]))) return "";
  std::string out(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letter[0]))));
  out += ":";
  bool any = false;
  for (++part; part != relative.end(); ++part) {
    const std::string name = part->string();
    if (name.empty() || name == ".") continue;
    // A host name the program's paths cannot carry would be read back as another folder.
    if (name.find_first_of("\\:") != std::string::npos) return "";
    out += "\\" + name;
    any = true;
  }
  // With a root of /drives, /drives/d/TRILK97 gives "D:\TRILK97"; /drives/d alone has no further
  // part and becomes "D:\".
  return any ? out : out + "\\";
}

std::string showfolderdialog(const std::string& title, const std::string& drive,
                             const std::string& folder) {
  QFileDialog dialog(QApplication::activeWindow(),
                     QString::fromStdString(platform::cp1252toutf8(title)),
                     QString::fromStdString(startfolder(drive, folder)));
  dialog.setFileMode(QFileDialog::Directory);
  // The side bar filled below belongs to Qt's own dialog, so the desktop's native one is turned
  // off.
  dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  // The drives stand in the side bar, as a drive list would.
  QList<QUrl> drives;
  std::error_code ec;
  // With the error code, a drives root that cannot be opened gives no entries instead of an
  // exception.
  for (const auto& entry : fs::directory_iterator(platform::drivesroot(), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0])) && entry.is_directory(ec))
      drives.push_back(QUrl::fromLocalFile(QString::fromStdString(entry.path().string())));
  }
  // Directory entries come in no fixed order.
  std::sort(drives.begin(), drives.end());
  dialog.setSidebarUrls(drives);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return "";
  return drivepathofhostfolder(dialog.selectedFiles().first().toStdString());
}

void installfolderdialog() {
  parmshooks.winseek = [](const std::string& title, const std::string& drive,
                         const std::string& folder, const std::string&) {
    return showfolderdialog(title, drive, folder);
  };
}

}  // namespace settings
