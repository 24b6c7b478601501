#include "detailing/detailingstate.h"

#include "detailing/calculators.h"
#include "detailing/dimsgrid/dimsgrid.h"
#include "detailing/editing/codeqty.h"
#include "detailing/editing/lineediting.h"
#include "detailing/functiongrid/functiongrid.h"
#include "detailing/gridactions.h"
#include "detailing/gridstate.h"
#include "detailing/menus/bulk.h"
#include "detailing/menus/menus.h"
#include "detailing/menus/winseek.h"

namespace detailing {

void resetdetailingstate() {
  resetgridstate();
  // The grid model starts without rows or columns, its active cell back at the first one.
  dg.zgrid.clearcells();
  dg.zgrid.setmaxrows(0);
  dg.zgrid.setmaxcols(0);
  resetactionstate();
  reseteditingstate();
  resetcodeqtystate();
  resetbulkstate();
  resetmenustate();
  dlc = detaillistchoices{};
  browse = browseglobals{};
  resetfunctiongridstate();
  resetdimsgridstate();
  qtycalcflags = qtycalcpersistent{};
  lc = lencalcglobals{};
}

}  // namespace detailing
