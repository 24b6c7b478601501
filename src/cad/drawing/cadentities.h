#pragma once
// The drawing layer's view of the drawing: the active document, entity-type numbers as the
// chosen CAD application reports them, vertex access, bounding boxes and the plane geometry the
// callout and structure code use. An entity reference is a pointer into the active document;
// nullptr is the empty reference.
#include <cstdint>
#include <string>

#include "core/basic.h"
#include "platform/cad.h"
#include "store/records.h"

namespace cad {

using core::flag;
using platform::cad::entity;

// The document drawn into; nullptr when none is open.
platform::cad::document* activedocument();
// The EntityType number the current CAD application gives the entity.
std::int32_t cadentitytype(const entity& e);

// --- entity queries ---
flag is3dpolycode(std::int32_t code);
flag ispolylinecode(std::int32_t code);
flag islwpolycode(std::int32_t code);
flag cadisclosedlwpoly(const entity* e);
std::int32_t cadlwpolyvertexcount(const entity* e);
std::int32_t cadpolyvertexcount(const entity* e);
double cadvertexx(const entity* e, std::int32_t n);
double cadvertexy(const entity* e, std::int32_t n);
double cadvertexx3d(const entity* e, std::int32_t n);
double cadvertexy3d(const entity* e, std::int32_t n);
double cadvertexz(const entity* e, std::int32_t n);
void cadentityangle(const entity* e, double& x, double& y, double& angle);
void cadentitybbox(const entity* e, double& minx, double& maxx, double& miny, double& maxy);
flag nearlyequal(double a, double b);
flag withintol(double a, double b, double tolerance);

// --- plane geometry and transformations ---
double pointlinedistance(double px, double py, const double& x1, const double& y1, const double& x2,
                         const double& y2);
flag segmentsperpendicular(const double& x1, const double& y1, const double& x2, const double& y2,
                           const double& x3, const double& y3, const double& x4, const double& y4);
flag cadisrectangle(const entity* e);
void pointalongline(const double& x1, const double& y1, const double& x2, const double& y2, double& x, double& y,
                    const double& d);
void offsetsegment(const double& x1, const double& y1, const double& x2, const double& y2, double& ax, double& ay,
                   double& bx, double& by, const double& d);
void columnplanoffsets(double colx, double floorheight, double nextx, double offsetright, double offsetleft,
                       double offsettop, double offsetbottom, double coly, double nexty, double& dx1, double& dy1,
                       double& dx2, double& dy2);
void cadmoveentity(double dx, double dy, entity* e);
void cadrotateentity(double x, double y, double angle, const std::string& handle);
// The last base point the structure outlines set for cadscaleentity.
inline double cadscalebasex = 0, cadscalebasey = 0;
void cadscaleentity(const std::string& handle);
void cadscaleentityhost(const std::string& handle, double factor, double bx, double by);
flag isgeneratedline(store::barline& line);

// --- command line, system variables and status ---
void cadcancelcommand(const std::string& text);
void cadblipmode(std::int16_t& value, flag set);
void cadsetorthomode(std::int16_t& value, flag set);
void cadregen();
double cadcurrenttextheight();
void cadstatuspleasewait();
void cadstatusalldone();
std::string tickstocommas(const std::string& text);

}  // namespace cad
