// The setup preferences file (PARMS.TXT) of any content, decoded into the settings.
#include "fuzzsupport.h"
#include "settings/parms.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::begin();
  fuzzsupport::put("C:\\TRILK97\\SYSTEM\\PARMS.TXT", data, size);
  settings::readparmsfile();
  return 0;
}
