// The TRB driver through GDAL's C API, as an application sees it after GDALAllRegister
// (the plugin comes from GDAL_DRIVER_PATH). Each file is copied into /vsimem/ and read
// there; the probe prints what GDAL reports (warnings, the track, every point at six
// decimals) for tests/gdal_check.py to compare with trbconv, and fails on any answer
// that disagrees with a sequential read.
//   gdal_probe points FILE...     what GDAL reads of each FILE, with the consistency checks
//   gdal_probe driver             the driver's metadata, identification and refusals
//   gdal_probe threads N FILE...  N threads, each opening its own datasets of the FILEs
//                                 again and again: every read must equal a lone read
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "cpl_conv.h"
#include "cpl_error.h"
#include "cpl_vsi.h"
#include "gdal.h"
#include "ogr_api.h"
#include "ogr_srs_api.h"

namespace {

// Counts every fail call; each subcommand returns 1 when it is non-zero. Only the main thread
// changes it, since the worker threads in probeThreads count into an atomic instead.
int gFailures = 0;

// Reports a failed check on stderr and carries on, so one run lists every disagreement instead of
// stopping at the first.
void fail(const std::string& where, const std::string& what) {
  fprintf(stderr, "gdal_probe: %s: %s\n", where.c_str(), what.c_str());
  ++gFailures;
}

// Exits with 2 on a file it cannot open. That is also main's status for a bad command line, which
// keeps setup errors apart from failed checks (1).
std::string readWholeFile(const char* path) {
  std::string bytes;
  FILE* file = fopen(path, "rb");
  if (file == nullptr) {
    fprintf(stderr, "gdal_probe: cannot read %s\n", path);
    exit(2);
  }
  char buffer[65536];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.append(buffer, got);
  }
  fclose(file);
  return bytes;
}

// Copies bytes into /vsimem/ under name and returns the path.
std::string memoryFile(const std::string& name, const std::string& bytes) {
  // "wb" replaces any earlier file of that name. A failed open or a short write exits with 2.
  const std::string path = "/vsimem/" + name;
  VSILFILE* file = VSIFOpenL(path.c_str(), "wb");
  if (file == nullptr || VSIFWriteL(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    fprintf(stderr, "gdal_probe: cannot write %s\n", path.c_str());
    exit(2);
  }
  VSIFCloseL(file);
  return path;
}

// Keeps what follows the last '/', or the whole path if there is none; only forward slashes count.
std::string baseName(const char* path) {
  const char* slash = strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

// Messages GDAL's error handler received while installed, one per line.
struct Messages {
  std::vector<std::string> lines;
};

void CPL_STDCALL collect(CPLErr kind, CPLErrorNum, const char* message) {
  auto* messages = static_cast<Messages*>(CPLGetErrorHandlerUserData());
  // Every kind other than CE_Warning is tagged "error".
  messages->lines.push_back(std::string(kind == CE_Warning ? "warning " : "error ") + message);
}

GDALDatasetH openVector(const char* path, unsigned flags, const char* const* allowed) {
  // Vector datasets are always asked for, and flags may add GDAL_OF_UPDATE. allowed is a
  // null-terminated list of driver names; when given, only those drivers may open the path.
  return GDALOpenEx(path, GDAL_OF_VECTOR | flags, allowed, nullptr, nullptr);
}

std::string six(double value) {
  char text[64];
  // Uses C library rounding, the form compared with trbconv's text. snprintf truncates a value
  // longer than 63 characters instead of writing past text.
  snprintf(text, sizeof text, "%.6f", value);
  return text;
}

// A feature's content as one text line: id, fields, geometry at full precision.
std::string featureText(OGRFeatureH feature) {
  // Unset or null fields read as "null", and the geometry is exported as ISO WKT. Two texts are
  // equal only if the id, every field and the geometry agree.
  std::string text = std::to_string(OGR_F_GetFID(feature));
  for (int i = 0; i < OGR_F_GetFieldCount(feature); ++i) {
    text += "|";
    text += OGR_F_IsFieldSetAndNotNull(feature, i) ? OGR_F_GetFieldAsString(feature, i) : "null";
  }
  OGRGeometryH geometry = OGR_F_GetGeometryRef(feature);
  if (geometry != nullptr) {
    char* wkt = nullptr;
    OGR_G_ExportToIsoWkt(geometry, &wkt);
    text += "|";
    text += wkt;
    CPLFree(wkt);
  }
  return text;
}

std::vector<std::string> readAll(OGRLayerH layer) {
  std::vector<std::string> features;
  // Resets first, so the read starts at the first feature wherever the cursor was, and leaves the
  // cursor at the end. Each feature is destroyed once its text is made.
  OGR_L_ResetReading(layer);
  while (OGRFeatureH feature = OGR_L_GetNextFeature(layer)) {
    features.push_back(featureText(feature));
    OGR_F_Destroy(feature);
  }
  return features;
}

// Counts, extent, random read, SetNextByIndex, filters and capabilities against the
// sequential read of the layer.
void checkLayer(const std::string& where, OGRLayerH layer) {
  // Every later check compares against this first sequential read. A second read must equal it,
  // which shows that ResetReading restarts the layer.
  const std::vector<std::string> all = readAll(layer);
  if (readAll(layer) != all) {
    fail(where, "a second read after ResetReading differs");
  }
  // TRUE forces a count even where it would be slow; the count must equal the number of features
  // read.
  if (OGR_L_GetFeatureCount(layer, TRUE) != static_cast<GIntBig>(all.size())) {
    fail(where, "feature count differs from a sequential read");
  }
  const char* const fast[] = {OLCFastFeatureCount, OLCFastGetExtent,      OLCRandomRead,
                              OLCStringsAsUTF8,    OLCFastSetNextByIndex, OLCIgnoreFields};
  // Each capability in fast must be reported, and each in absent must not be; a wrong answer
  // either way is a failure.
  for (const char* capability : fast) {
    if (!OGR_L_TestCapability(layer, capability)) {
      fail(where, std::string("capability not reported: ") + capability);
    }
  }
  const char* const absent[] = {OLCSequentialWrite,    OLCRandomWrite,     OLCCreateField,
                                OLCDeleteField,        OLCDeleteFeature,   OLCTransactions,
                                OLCFastSpatialFilter,  OLCCurveGeometries, OLCZGeometries,
                                OLCMeasuredGeometries, OLCUpsertFeature};
  for (const char* capability : absent) {
    if (OGR_L_TestCapability(layer, capability)) {
      fail(where, std::string("capability reported falsely: ") + capability);
    }
  }
  // Extent from the sequential read's geometries.
  OGREnvelope seen{};
  // anyGeometry makes the first geometry set the envelope instead of merging it with the
  // zero-filled start.
  bool anyGeometry = false;
  std::vector<GIntBig> ids;
  OGR_L_ResetReading(layer);
  while (OGRFeatureH feature = OGR_L_GetNextFeature(layer)) {
    ids.push_back(OGR_F_GetFID(feature));
    if (OGRGeometryH geometry = OGR_F_GetGeometryRef(feature)) {
      OGREnvelope one;
      OGR_G_GetEnvelope(geometry, &one);
      if (!anyGeometry) {
        seen = one;
      } else {
        seen.MinX = std::min(seen.MinX, one.MinX);
        seen.MinY = std::min(seen.MinY, one.MinY);
        seen.MaxX = std::max(seen.MaxX, one.MaxX);
        seen.MaxY = std::max(seen.MaxY, one.MaxY);
      }
      anyGeometry = true;
    }
    OGR_F_Destroy(feature);
  }
  OGREnvelope extent;
  const OGRErr extentError = OGR_L_GetExtent(layer, &extent, TRUE);
  // GetExtent must succeed exactly when some feature has a geometry. Then it must equal the merged
  // envelope exactly, with no tolerance.
  if (anyGeometry != (extentError == OGRERR_NONE)) {
    fail(where, "extent available without geometries, or not with them");
  } else if (anyGeometry && (extent.MinX != seen.MinX || extent.MinY != seen.MinY ||
                             extent.MaxX != seen.MaxX || extent.MaxY != seen.MaxY)) {
    fail(where, "extent differs from the geometries read");
  }
  // Random read by id and by index.
  for (size_t i = 0; i < ids.size(); ++i) {
    // ids and all come from reads in the same order, so GetFeature(ids[i]) must give the text
    // all[i].
    OGRFeatureH feature = OGR_L_GetFeature(layer, ids[i]);
    if (feature == nullptr || featureText(feature) != all[i]) {
      fail(where, "GetFeature(" + std::to_string(ids[i]) + ") differs");
    }
    if (feature != nullptr) {
      OGR_F_Destroy(feature);
    }
  }
  // Ids that should be absent are -1, 0, one past the last id (1 for an empty layer) and 2^40. Any
  // of them the layer does use is skipped.
  const GIntBig missing[] = {-1, 0, ids.empty() ? 1 : ids.back() + 1, 1LL << 40};
  for (const GIntBig id : missing) {
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) {
      continue;
    }
    OGRFeatureH feature = OGR_L_GetFeature(layer, id);
    if (feature != nullptr) {
      fail(where, "GetFeature of a missing id " + std::to_string(id) + " gave a feature");
      OGR_F_Destroy(feature);
    }
  }
  // The step is about a seventh of the layer but at least 1. For example, 20 features give step 2
  // and indexes 0, 2, ..., 18, and one feature still checks index 0.
  for (size_t i = 0; i < all.size(); i += std::max<size_t>(1, all.size() / 7)) {
    if (OGR_L_SetNextByIndex(layer, static_cast<GIntBig>(i)) != OGRERR_NONE) {
      fail(where, "SetNextByIndex refused " + std::to_string(i));
      continue;
    }
    OGRFeatureH feature = OGR_L_GetNextFeature(layer);
    if (feature == nullptr || featureText(feature) != all[i]) {
      fail(where, "SetNextByIndex(" + std::to_string(i) + ") reads another feature");
    }
    if (feature != nullptr) {
      OGR_F_Destroy(feature);
    }
  }
  // Setting the index to the feature count may succeed or fail; if it succeeds, no feature may
  // follow.
  if (OGR_L_SetNextByIndex(layer, static_cast<GIntBig>(all.size())) == OGRERR_NONE) {
    OGRFeatureH feature = OGR_L_GetNextFeature(layer);
    if (feature != nullptr) {
      fail(where, "SetNextByIndex past the end still reads a feature");
      OGR_F_Destroy(feature);
    }
  }
  // Spatial filter on the western half of the extent, then an attribute filter: the
  // filtered read, its count and its index access agree with the sequential read.
  if (anyGeometry) {
    // The filter covers the western half of the seen extent, from MinX to the middle.
    const double middle = (seen.MinX + seen.MaxX) / 2;
    OGR_L_SetSpatialFilterRect(layer, seen.MinX, seen.MinY, middle, seen.MaxY);
    // Under a spatial filter the count depends on the geometries, so a fast count may no longer be
    // claimed.
    if (OGR_L_TestCapability(layer, OLCFastFeatureCount)) {
      fail(where, "fast feature count claimed under a spatial filter");
    }
    const std::vector<std::string> west = readAll(layer);
    size_t expected = 0;
    // The expected count tests each feature against the same rectangle, built as a polygon.
    // GetFeature by id is not subject to the spatial filter in GDAL, so every id is reached.
    OGRGeometryH box = OGR_G_CreateGeometry(wkbPolygon);
    OGRGeometryH ring = OGR_G_CreateGeometry(wkbLinearRing);
    OGR_G_AddPoint_2D(ring, seen.MinX, seen.MinY);
    OGR_G_AddPoint_2D(ring, middle, seen.MinY);
    OGR_G_AddPoint_2D(ring, middle, seen.MaxY);
    OGR_G_AddPoint_2D(ring, seen.MinX, seen.MaxY);
    OGR_G_AddPoint_2D(ring, seen.MinX, seen.MinY);
    // The polygon takes ownership of the ring, so destroying box frees both.
    OGR_G_AddGeometryDirectly(box, ring);
    for (const GIntBig id : ids) {
      OGRFeatureH feature = OGR_L_GetFeature(layer, id);
      OGRGeometryH geometry = OGR_F_GetGeometryRef(feature);
      if (geometry != nullptr && OGR_G_Intersects(geometry, box)) {
        ++expected;
      }
      OGR_F_Destroy(feature);
    }
    OGR_G_DestroyGeometry(box);
    if (west.size() != expected ||
        OGR_L_GetFeatureCount(layer, TRUE) != static_cast<GIntBig>(expected)) {
      fail(where, "the spatial filter keeps " + std::to_string(west.size()) + ", expected " +
                      std::to_string(expected));
    }
    if (!west.empty()) {
      // Indexes under the filter count filtered features only: the last index must give the last
      // filtered feature.
      OGR_L_SetNextByIndex(layer, static_cast<GIntBig>(west.size() - 1));
      OGRFeatureH feature = OGR_L_GetNextFeature(layer);
      if (feature == nullptr || featureText(feature) != west.back()) {
        fail(where, "SetNextByIndex under a spatial filter reads another feature");
      }
      if (feature != nullptr) {
        OGR_F_Destroy(feature);
      }
    }
    OGR_L_SetSpatialFilter(layer, nullptr);
  }
  // The points layer is filtered on record, above the middle id. The tracks layer is filtered on
  // its point count, read below as field 1. Comparing ids with records relies on each point's id
  // being its record, which probePoints checks.
  const bool points = strcmp(OGR_L_GetName(layer), "track_points") == 0;
  const std::string query =
      points ? "record > " + std::to_string(ids.empty() ? 0 : ids[ids.size() / 2]) : "points >= 2";
  OGR_L_SetAttributeFilter(layer, query.c_str());
  const std::vector<std::string> chosen = readAll(layer);
  size_t expected = 0;
  // Kept features must come in unfiltered order: the k-th kept feature must be chosen[k].
  for (size_t i = 0; i < ids.size(); ++i) {
    OGRFeatureH feature = OGR_L_GetFeature(layer, ids[i]);
    const bool keep =
        points ? ids[i] > ids[ids.size() / 2] : OGR_F_GetFieldAsInteger(feature, 1) >= 2;
    if (keep) {
      if (expected >= chosen.size() || chosen[expected] != all[i]) {
        fail(where, "the attribute filter " + query + " reads another feature");
      }
      ++expected;
    }
    OGR_F_Destroy(feature);
  }
  if (chosen.size() != expected ||
      OGR_L_GetFeatureCount(layer, TRUE) != static_cast<GIntBig>(expected)) {
    fail(where, "the attribute filter " + query + " keeps another number of features");
  }
  OGR_L_SetAttributeFilter(layer, nullptr);
  if (readAll(layer) != all) {
    fail(where, "a read after clearing the filters differs");
  }
  // Ignored fields and geometry: left unset, the rest as before.
  OGRFeatureDefnH definition = OGR_L_GetLayerDefn(layer);
  // Every field but the first is ignored, and so is the geometry, through the name OGR_GEOMETRY.
  // The list ends with the null that SetIgnoredFields expects.
  std::vector<const char*> ignored;
  for (int i = 1; i < OGR_FD_GetFieldCount(definition); ++i) {
    ignored.push_back(OGR_Fld_GetNameRef(OGR_FD_GetFieldDefn(definition, i)));
  }
  ignored.push_back("OGR_GEOMETRY");
  ignored.push_back(nullptr);
  OGR_L_SetIgnoredFields(layer, ignored.data());
  std::vector<std::string> firsts;
  OGR_L_ResetReading(layer);
  // Must end at features × (fields - 1). For example, 5 features with 3 fields give 10 unset
  // fields.
  size_t unset = 0;
  while (OGRFeatureH feature = OGR_L_GetNextFeature(layer)) {
    firsts.push_back(
        std::to_string(OGR_F_GetFID(feature)) + "|" +
        (OGR_F_IsFieldSetAndNotNull(feature, 0) ? OGR_F_GetFieldAsString(feature, 0) : "null"));
    for (int i = 1; i < OGR_F_GetFieldCount(feature); ++i) {
      unset += OGR_F_IsFieldSet(feature, i) ? 0 : 1;
    }
    if (OGR_F_GetGeometryRef(feature) != nullptr) {
      fail(where, "an ignored geometry was made");
    }
    OGR_F_Destroy(feature);
  }
  // Null clears the ignored list before the final full read is compared.
  OGR_L_SetIgnoredFields(layer, nullptr);
  if (firsts.size() != all.size() ||
      unset != all.size() * static_cast<size_t>(OGR_FD_GetFieldCount(definition) - 1)) {
    fail(where, "ignored fields were made, or features lost");
  }
  for (size_t i = 0; i < firsts.size() && i < all.size(); ++i) {
    // The id and first field must equal the start of the full text, up to and including the '|'
    // that follows them.
    if (all[i].compare(0, firsts[i].size() + 1, firsts[i] + "|") != 0) {
      fail(where, "a field not ignored differs: " + firsts[i]);
      break;
    }
  }
  if (readAll(layer) != all) {
    fail(where, "a read after clearing the ignored fields differs");
  }
}

// For each file: copy it to /vsimem, open it while collecting messages, print them, print the
// first track's fields and geometry type and every point at six decimals, and then run the layer
// checks.
int probePoints(int count, char** files) {
  for (int f = 0; f < count; ++f) {
    const std::string name = baseName(files[f]);
    // Files with the same base name share one /vsimem path; each is unlinked before the next is
    // written.
    const std::string path = memoryFile(name, readWholeFile(files[f]));
    printf("file %s\n", name.c_str());
    Messages messages;
    CPLPushErrorHandlerEx(collect, &messages);
    GDALDatasetH dataset = openVector(path.c_str(), 0, nullptr);
    // The handler is popped before printing, so only messages from the open are shown, one per
    // line.
    CPLPopErrorHandler();
    for (const std::string& line : messages.lines) {
      printf("%s\n", line.c_str());
    }
    if (dataset == nullptr) {
      printf("not opened\n");
      VSIUnlink(path.c_str());
      continue;
    }
    if (GDALDatasetGetLayerCount(dataset) != 2) {
      fail(name, "not two layers");
    }
    OGRLayerH tracks = GDALDatasetGetLayerByName(dataset, "tracks");
    OGRLayerH points = GDALDatasetGetLayerByName(dataset, "track_points");
    if (tracks == nullptr || points == nullptr) {
      fail(name, "a layer is missing");
      GDALClose(dataset);
      continue;
    }
    // Only the first feature of the tracks layer is printed.
    OGRFeatureH track = OGR_L_GetNextFeature(tracks);
    OGRGeometryH line = OGR_F_GetGeometryRef(track);
    // Each field's text in turn: GDAL reuses one buffer for a feature's number texts.
    std::string fields;
    // An unset or null field prints as empty text, so every field is still followed by a tab.
    for (int i = 0; i < OGR_F_GetFieldCount(track); ++i) {
      fields += std::string(OGR_F_IsFieldSetAndNotNull(track, i) ? OGR_F_GetFieldAsString(track, i)
                                                                 : "") +
                "\t";
    }
    printf("track %s%s\n", fields.c_str(), line == nullptr ? "none" : OGR_G_GetGeometryName(line));
    // The line's vertices are the points layer's points, in order.
    std::vector<std::string> vertices;
    // Vertices are kept as six-decimal texts, the same form the points are printed in, so the two
    // can be compared as strings.
    for (int i = 0; line != nullptr && i < OGR_G_GetPointCount(line); ++i) {
      vertices.push_back(six(OGR_G_GetX(line, i)) + "\t" + six(OGR_G_GetY(line, i)));
    }
    OGR_F_Destroy(track);
    std::vector<std::string> shown;
    OGR_L_ResetReading(points);
    while (OGRFeatureH point = OGR_L_GetNextFeature(points)) {
      OGRGeometryH geometry = OGR_F_GetGeometryRef(point);
      const std::string where = six(OGR_G_GetX(geometry, 0)) + "\t" + six(OGR_G_GetY(geometry, 0));
      // The id must equal the record number in field 0, which the record filter in checkLayer
      // relies on.
      if (OGR_F_GetFID(point) != OGR_F_GetFieldAsInteger(point, 0)) {
        fail(name, "a point's id is not its record number");
      }
      printf("point %d\t%s\n", OGR_F_GetFieldAsInteger(point, 0), where.c_str());
      // Values of six-decimal texts: the text read back is the same double.
      if (strtod(six(OGR_G_GetX(geometry, 0)).c_str(), nullptr) != OGR_G_GetX(geometry, 0) ||
          strtod(six(OGR_G_GetY(geometry, 0)).c_str(), nullptr) != OGR_G_GetY(geometry, 0)) {
        fail(name, "a coordinate is not the value of its six-decimal text");
      }
      shown.push_back(where);
      OGR_F_Destroy(point);
    }
    // With two or more points, the line's vertices must be exactly the points in order. With
    // fewer, the line must have no vertices, either absent or empty.
    if (shown.size() >= 2 ? vertices != shown : !vertices.empty()) {
      fail(name, "the track's line is not the points layer's points");
    }
    // Each layer then gets the full consistency checks, named by file and layer in any failure.
    checkLayer(name + " tracks", tracks);
    checkLayer(name + " track_points", points);
    GDALClose(dataset);
    VSIUnlink(path.c_str());
  }
  return gFailures == 0 ? 0 : 1;
}

int probeDriver() {
  // Returns 1 at once if no TRB driver is registered, since none of the later checks could run.
  GDALDriverH driver = GDALGetDriverByName("TRB");
  if (driver == nullptr) {
    fprintf(stderr, "gdal_probe: no TRB driver registered (GDAL_DRIVER_PATH?)\n");
    return 1;
  }
  const struct {
    const char* key;
    const char* value;  // null: must be absent
  } metadata[] = {
      {GDAL_DCAP_VECTOR, "YES"},         {GDAL_DCAP_VIRTUALIO, "YES"},
      {GDAL_DCAP_OPEN, "YES"},           {GDAL_DMD_EXTENSION, "trb"},
      {GDAL_DMD_EXTENSIONS, "trb"},      {GDAL_DCAP_RASTER, nullptr},
      {GDAL_DCAP_CREATE, nullptr},       {GDAL_DCAP_CREATECOPY, nullptr},
      {GDAL_DCAP_CREATE_LAYER, nullptr}, {GDAL_DCAP_CREATE_FIELD, nullptr},
  };
  // Each item must have exactly its listed value; a null listed value means the item must be
  // absent. So the driver may claim no raster support and no creation of datasets, layers or
  // fields.
  for (const auto& item : metadata) {
    const char* value = GDALGetMetadataItem(driver, item.key, nullptr);
    if (item.value == nullptr ? value != nullptr
                              : value == nullptr || strcmp(value, item.value) != 0) {
      fail("driver", std::string("metadata ") + item.key + " is " + (value ? value : "absent"));
    }
  }
  const char* const filled[] = {GDAL_DMD_LONGNAME, GDAL_DMD_HELPTOPIC, GDAL_DMD_OPENOPTIONLIST};
  // These items need only be present and non-empty.
  for (const char* key : filled) {
    const char* value = GDALGetMetadataItem(driver, key, nullptr);
    if (value == nullptr || value[0] == '\0') {
      fail("driver", std::string("metadata ") + key + " missing");
    }
  }
  // TRB_SAMPLE must name a readable track file; otherwise readWholeFile exits with 2.
  const std::string sample = readWholeFile(getenv("TRB_SAMPLE"));
  // Any letter case of the extension; another name only when TRB is named.
  const char* const named[] = {"TRB", nullptr};
  const struct {
    const char* name;
    const char* const* allowed;
    bool opens;
  } identities[] = {
      {"a.trb", nullptr, true},      {"b.TRB", nullptr, true}, {"c.Trb", nullptr, true},
      {"d.bin", nullptr, false},     {"e.bin", named, true},   {"f", named, true},
      {"g.trb.bak", nullptr, false},
  };
  // Without an allowed list, only a final .trb extension in any letter case opens, and not a name
  // ending in .bak. With TRB named, any name opens.
  for (const auto& identity : identities) {
    const std::string path = memoryFile(identity.name, sample);
    // The quiet handler hides the expected refusals.
    CPLPushErrorHandler(CPLQuietErrorHandler);
    GDALDatasetH dataset = openVector(path.c_str(), 0, identity.allowed);
    CPLPopErrorHandler();
    // A dataset opened by another driver does not count; only an open by TRB passes.
    const bool byTrb = dataset != nullptr &&
                       strcmp(GDALGetDriverShortName(GDALGetDatasetDriver(dataset)), "TRB") == 0;
    if (byTrb != identity.opens) {
      fail("driver", std::string(identity.name) + (identity.opens ? " not opened" : " opened") +
                         (identity.allowed ? " with TRB named" : ""));
    }
    if (dataset != nullptr) {
      GDALClose(dataset);
    }
    VSIUnlink(path.c_str());
  }
  // A directory named like a track is not one; update and creation are refused.
  VSIMkdir("/vsimem/folder.trb", 0755);
  CPLPushErrorHandler(CPLQuietErrorHandler);
  // Even with TRB named, a directory must not open.
  GDALDatasetH folder = openVector("/vsimem/folder.trb", 0, named);
  CPLPopErrorHandler();
  if (folder != nullptr) {
    fail("driver", "a directory opened");
    GDALClose(folder);
  }
  const std::string path = memoryFile("update.trb", sample);
  Messages messages;
  // The messages of all three refusals are collected, but only the refused update must name itself
  // with "cannot update".
  CPLPushErrorHandlerEx(collect, &messages);
  GDALDatasetH updated = openVector(path.c_str(), GDAL_OF_UPDATE, named);
  GDALDatasetH created = GDALCreate(driver, "/vsimem/new.trb", 0, 0, 0, GDT_Unknown, nullptr);
  GDALDatasetH missing = openVector("/vsimem/missing.trb", 0, named);
  CPLPopErrorHandler();
  if (updated != nullptr || created != nullptr || missing != nullptr) {
    fail("driver", "update, creation or a missing file was not refused");
  }
  std::string all;
  for (const std::string& line : messages.lines) {
    all += line + "\n";
  }
  // The collected messages go to stdout for the outside comparison.
  printf("%s", all.c_str());
  if (all.find("cannot update") == std::string::npos) {
    fail("driver", "no clear error for the update: " + all);
  }
  // A file that cannot be read fails the open with GDAL's error text (the system's words).
  messages.lines.clear();
  CPLPushErrorHandlerEx(collect, &messages);
  // The open of a path inside a zip that does not exist must fail; the error text is GDAL's and is
  // not compared.
  GDALDatasetH unreadable = openVector("/vsizip//nonexistent.zip/x.trb", 0, named);
  CPLPopErrorHandler();
  if (unreadable != nullptr) {
    fail("driver", "a missing zip opened");
    GDALClose(unreadable);
  }
  return gFailures == 0 ? 0 : 1;
}

// A layer's reference system and features as one text, as a caller in its own thread
// uses them.
std::string layerText(OGRLayerH layer) {
  // When no WKT comes back the text says "no reference system", so the comparison covers the
  // reference system as well as the features.
  char* wkt = nullptr;
  OSRExportToWkt(OGR_L_GetSpatialRef(layer), &wkt);
  std::string text = std::string(wkt != nullptr ? wkt : "no reference system") + "\n";
  CPLFree(wkt);
  for (const std::string& feature : readAll(layer)) {
    text += feature + "\n";
  }
  return text;
}

// Reads every layer of one dataset into one text.
std::string datasetText(const std::string& path) {
  // Opens quietly. A file that does not open reads as "not opened", which is then compared like
  // any other text.
  CPLPushErrorHandler(CPLQuietErrorHandler);
  GDALDatasetH dataset = openVector(path.c_str(), 0, nullptr);
  CPLPopErrorHandler();
  if (dataset == nullptr) {
    return "not opened";
  }
  std::string text;
  for (int i = 0; i < GDALDatasetGetLayerCount(dataset); ++i) {
    text += layerText(GDALDatasetGetLayer(dataset, i));
  }
  GDALClose(dataset);
  return text;
}

int probeThreads(int threads, int count, char** files) {
  std::vector<std::string> paths;
  std::vector<std::string> expected;
  for (int f = 0; f < count; ++f) {
    paths.push_back(memoryFile("thread_" + std::to_string(f) + "_" + baseName(files[f]),
                               readWholeFile(files[f])));
    // Each file's expected text comes from a lone read, before any other dataset is open.
    expected.push_back(datasetText(paths.back()));
  }
  // Several datasets open at once in one thread, read in turns.
  std::vector<GDALDatasetH> open;
  // All files are open at once in this thread. Layer 0 of each is read, then layer 1 of each, so
  // reads of different datasets alternate.
  for (const std::string& path : paths) {
    CPLPushErrorHandler(CPLQuietErrorHandler);
    open.push_back(openVector(path.c_str(), 0, nullptr));
    CPLPopErrorHandler();
  }
  std::vector<std::string> interleaved(paths.size());
  // Assumes two layers per dataset, which probePoints requires.
  for (int layer = 0; layer < 2; ++layer) {
    for (size_t f = 0; f < open.size(); ++f) {
      if (open[f] == nullptr) {
        // A file not opened here reads as "not opened", the same text datasetText gives for such a
        // file.
        interleaved[f] = "not opened";
        continue;
      }
      interleaved[f] += layerText(GDALDatasetGetLayer(open[f], layer));
    }
  }
  for (size_t f = 0; f < open.size(); ++f) {
    if (open[f] != nullptr) {
      GDALClose(open[f]);
    }
    if (interleaved[f] != expected[f]) {
      fail(paths[f], "read differently while other datasets were open");
    }
  }
  // Workers count mismatches here and never call fail, since gFailures is a plain int shared
  // across threads.
  std::atomic<int> wrong{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round) {
        // Thread t starts at file t and moves on one file per round. With 3 threads and 2 files,
        // thread 0 reads files 0,1,0,... and thread 1 reads 1,0,1,..., so each file is read by
        // several threads at once.
        const size_t f = static_cast<size_t>(t + round) % paths.size();
        if (datasetText(paths[f]) != expected[f]) {
          ++wrong;
        }
      }
    });
  }
  for (std::thread& worker : workers) {
    worker.join();
  }
  // The count is read only after every worker has joined.
  if (wrong != 0) {
    fail("threads", std::to_string(wrong.load()) + " reads differed from a lone read");
  }
  printf("threads: %d threads, %zu files, %d reads differed\n", threads, paths.size(),
         wrong.load());
  return gFailures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // GDALAllRegister also loads plugins from GDAL_DRIVER_PATH. status stays 2 when the command line
  // matches no subcommand.
  GDALAllRegister();
  int status = 2;
  if (argc >= 2 && strcmp(argv[1], "points") == 0) {
    status = probePoints(argc - 2, argv + 2);
  } else if (argc == 2 && strcmp(argv[1], "driver") == 0) {
    status = probeDriver();
  } else if (argc >= 4 && strcmp(argv[1], "threads") == 0) {
    // atoi gives 0 for text that is not a number, and then no worker thread starts.
    status = probeThreads(atoi(argv[2]), argc - 3, argv + 3);
  } else {
    fprintf(stderr, "usage: gdal_probe points FILE... | driver | threads N FILE...\n");
  }
  // The driver manager is destroyed whatever the probe's result.
  GDALDestroyDriverManager();
  return status;
}
