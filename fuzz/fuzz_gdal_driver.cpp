// The GDAL driver's open and read from arbitrary bytes through /vsimem/: no input may
// crash or trip a sanitizer in the process that loaded the driver, and every answer must
// agree with the sequential read: counts, random reads, points on the globe in record
// order, a line of the same points.
#include <math.h>
#include <stddef.h>
#include <stdint.h>

#include "cpl_error.h"
#include "cpl_vsi.h"
#include "fuzz_check.h"
#include "gdal.h"
#include "gdal/trb_driver.h"
#include "ogr_api.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  GDALRegister_TRB();
  CPLSetErrorHandler(CPLQuietErrorHandler);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* path = "/vsimem/fuzz.trb";
  VSIFCloseL(VSIFileFromMemBuffer(path, const_cast<GByte*>(data), size, FALSE));
  const char* const allowed[] = {"TRB", nullptr};
  GDALDatasetH dataset = GDALOpenEx(path, GDAL_OF_VECTOR, allowed, nullptr, nullptr);
  FUZZ_CHECK(dataset != nullptr);  // any bytes are a track-tail file, perhaps without records
  OGRLayerH tracks = GDALDatasetGetLayerByName(dataset, "tracks");
  OGRLayerH points = GDALDatasetGetLayerByName(dataset, "track_points");
  FUZZ_CHECK(tracks != nullptr && points != nullptr);

  GIntBig count = 0;
  GIntBig previous = 0;
  while (OGRFeatureH feature = OGR_L_GetNextFeature(points)) {
    const GIntBig record = OGR_F_GetFID(feature);
    FUZZ_CHECK(record > previous && record <= 1365);
    FUZZ_CHECK(OGR_F_GetFieldAsInteger(feature, 0) == record);
    OGRGeometryH point = OGR_F_GetGeometryRef(feature);
    FUZZ_CHECK(point != nullptr);
    const double x = OGR_G_GetX(point, 0);
    const double y = OGR_G_GetY(point, 0);
    FUZZ_CHECK(fabs(x) <= 180.0 && fabs(y) <= 90.0);
    OGRFeatureH again = OGR_L_GetFeature(points, record);
    FUZZ_CHECK(again != nullptr && OGR_F_Equal(feature, again));
    OGR_F_Destroy(again);
    OGR_F_Destroy(feature);
    previous = record;
    ++count;
  }
  FUZZ_CHECK(OGR_L_GetFeatureCount(points, TRUE) == count);
  OGRFeatureH track = OGR_L_GetNextFeature(tracks);
  FUZZ_CHECK(track != nullptr && OGR_F_GetFieldAsInteger(track, 1) == count);
  OGRGeometryH line = OGR_F_GetGeometryRef(track);
  FUZZ_CHECK(count >= 2 ? line != nullptr && OGR_G_GetPointCount(line) == count : line == nullptr);
  OGR_F_Destroy(track);
  OGREnvelope extent;
  FUZZ_CHECK((OGR_L_GetExtent(points, &extent, TRUE) == OGRERR_NONE) == (count > 0));
  if (count > 0) {
    FUZZ_CHECK(OGR_L_SetNextByIndex(points, count - 1) == OGRERR_NONE);
    OGRFeatureH last = OGR_L_GetNextFeature(points);
    FUZZ_CHECK(last != nullptr && OGR_F_GetFID(last) == previous);
    OGR_F_Destroy(last);
  }
  GDALClose(dataset);
  VSIUnlink(path);
  return 0;
}
