/*
 * Fills the slots of two shared hook objects with small lambdas that forward to the EDB routines,
 * so callers reach the database through the hooks. Installing reads and writes no table; that
 * happens when a hook is called. Bar lists, jobs and releases sit in one object, materials in the
 * other.
 */
#include "store/dbmirror/lists.h"

#include "materials/materials.h"
#include "store/dbmirror/barlines.h"
#include "store/dbmirror/headers.h"
#include "store/dbmirror/jobs.h"
#include "store/dbmirror/materials.h"
#include "store/dbmirror/releases.h"
#include "store/hooks.h"

namespace store::dbmirror {

void installlisthooks() {
  // A reference, so the assignments land in the shared object; running this again sets the same
  // hooks.
  auto& h = store::storehooks;
  h.edbgetbarlist = [](const std::string& name, std::vector<barline>& lines) { return EDBfgetahbarlst(name, lines); };
  // Returns nothing, unlike the put hook: callers get what was read through job and rel.
  h.edbgetbarlistheader = [](const std::string& path, jobrecord& job, releaserecord& rel) {
    EDBfgetahbarlstheaderonly(path, job, rel);
  };
  h.edbputbarlist = [](const std::string& path, const std::vector<barline>& lines) {
    return EDBfputahbarlst(path, lines);
  };
  h.edbhealbarlist = [](const std::string& path, const std::function<bool(std::vector<barline>&)>& refresh) {
    return EDBhealbarlst(path, refresh);
  };
  h.edbputbarlistheader = [](const std::string& path, const jobrecord& job, const releaserecord& rel) {
    return EDBfputahbarlstheaderonly(path, job, rel);
  };
  h.edbgetjobs = [](std::vector<jobrecord>& jobs) { return EDBfgetahjoblst(jobs); };
  h.edbputjobs = [](const std::vector<jobrecord>& jobs) { return EDBfputahjoblst(jobs); };
  h.edbgetreleases = [](const std::string& job, std::vector<releaserecord>& rels) {
    return EDBfgetahrellst(job, rels);
  };
  h.edbputreleases = [](const std::string& job, const std::vector<releaserecord>& rels) {
    return EDBfputahrellst(job, rels);
  };
  // No arguments, because both routines work on materials::mg directly.
  materials::materialshooks.edbgetmaterials = [] { EDBfgetahmaterials(); };
  materials::materialshooks.edbputmaterials = [] { EDBfputahmaterials(); };
}

}  // namespace store::dbmirror
