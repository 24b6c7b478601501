#pragma once
// Splitting a run into full stock bars lapped to one shorter bar: straight runs (with hooked
// ends, short stock and the merge of a short remainder into the last full bar), runs with a
// hook on a full stock bar, and runs bent to a radius (which also choose a stock length that
// can be bent and shipped). Lengths are in the job's unit; the total is length / 48.
#include <cstdint>

#include "store/records.h"

namespace functions {

// The results of a split.
struct stocksplit {
  std::int32_t full = 0;    // N: full stock bars in one run
  std::int32_t shorts = 0;  // K: short bars, 0 or 1
  std::int32_t shortlength = 0;  // Q: the short bar, its lap included
  double totalfeet = 0;     // T: (K x Q + N x stock) / 48
  std::int32_t extra = 0;   // X: see computestocksplit
  std::int32_t hookedstock = 0;  // Y: straight length of a full bar carrying hook 1
};

// X is Q when the short bar with both hooks is longer than a stock bar, the negative added
// piece when a piece was added to an exactly covered hooked run, else 0. With maxbar above 0 a
// remainder merges into the last full bar when both fit maxbar; with 0 the merge follows
// shortremaindermergeable, no hooks and mergeoption.
void computestocksplit(std::int32_t run, std::int32_t stock, std::int32_t lap, std::int32_t& n, std::int32_t& k,
                       std::int32_t& q, double& t, std::int32_t hook1, std::int32_t hook2, std::int32_t& x,
                       std::int16_t mergeoption, std::int16_t barsize, double maxbar);
stocksplit computestocksplit(std::int32_t run, std::int32_t stock, std::int32_t lap, std::int32_t hook1,
                             std::int32_t hook2, std::int16_t mergeoption = 0, std::int16_t barsize = 0,
                             double maxbar = 0);
// computestocksplit with no merge.
void splitrunintostockbars(std::int32_t run, std::int32_t stock, std::int32_t lap, std::int32_t& n, std::int32_t& k,
                           std::int32_t& q, double& t, std::int32_t hook1, std::int32_t hook2, std::int32_t& x);
// The setup's merge rule: line 578 on, sizes 3 to 6, a remainder up to 5 feet (6 feet for #6)
// and stock shorter than 31 feet.
bool shortremaindermergeable(double stock, double remainder, std::int16_t barsize);
// computestocksplit, then with hookonstock a full bar may carry hook 1 (y its straight length).
void computestocksplithookonstock(std::int32_t run, std::int32_t stock, std::int32_t lap, std::int32_t& n,
                                  std::int32_t& k, std::int32_t& q, double& t, std::int32_t& y,
                                  std::int32_t hook1, std::int32_t hook2, std::int32_t& x,
                                  std::int16_t mergeoption, std::int16_t barsize, double maxbar,
                                  std::int16_t hookonstock);
// The split of a ring (openarc clear: run is the circumference) or an arc (openarc set, with
// its radius); stock may be replaced by a shorter candidate that can be bent (arc height within
// archeightlimit) or shipped straight (unless noshipstraight).
void computecurvedstocksplit(std::int32_t run, std::int32_t& stock, std::int32_t lap, std::int32_t& n,
                             std::int32_t& k, std::int32_t& q, double& t, const store::barline& functionline,
                             std::int16_t openarc, std::int32_t radius, std::int16_t noshipstraight);

}  // namespace functions
