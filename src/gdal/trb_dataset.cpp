#include "gdal/trb_dataset.h"

#include "ogr_spatialref.h"
#include "ogr_srs_api.h"

namespace trb2asc {

TrbDataset* TrbDataset::open(const char* path) {
  auto content = std::make_shared<TrbContent>();
  if (!readTrbContent(path, content.get())) {
    return nullptr;
  }
  std::unique_ptr<TrbDataset> dataset(new TrbDataset());
  // Its own WGS 84 (longitude first), so that datasets in several threads share nothing,
  // not even a reference system whose methods fill caches as they are called.
  dataset->srs = new OGRSpatialReference(SRS_WKT_WGS84_LAT_LONG);
  dataset->srs->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  dataset->layers[0].reset(new TrbLayer(TrbLayerKind::kTracks, content, dataset->srs));
  dataset->layers[1].reset(new TrbLayer(TrbLayerKind::kTrackPoints, content, dataset->srs));
  dataset->SetDescription(path);
  return dataset.release();
}

TrbDataset::~TrbDataset() {
  layers[0].reset();
  layers[1].reset();
  if (srs != nullptr) {
    srs->Release();
  }
}

OGRLayer* TrbDataset::GetLayer(int index) {
  return index == 0 || index == 1 ? layers[index].get() : nullptr;
}

int TrbDataset::TestCapability(const char* /*capability*/) {
  return FALSE;  // read-only: no layer is created or deleted
}

}  // namespace trb2asc
