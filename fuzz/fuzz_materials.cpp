// The materials file of any content.
#include "fuzzsupport.h"
#include "materials/materials.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::begin();
  fuzzsupport::put("C:\\TRILK97\\DATA\\MATERIAL\\MATERIAL.TXT", data, size);
  (void)materials::loadmaterials();
  return 0;
}
