// The two pin size files of any content (the input split between them).
#include "bending/types/pins.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::begin();
  const std::size_t half = size / 2;
  fuzzsupport::put("C:\\TRILK97\\DATA\\BENDING\\PINSIZES.TXT", data, half);
  fuzzsupport::put("C:\\TRILK97\\DATA\\BENDING\\PINSIZ90.TXT", data + half, size - half);
  (void)bending::loadpinsizes();
  return 0;
}
