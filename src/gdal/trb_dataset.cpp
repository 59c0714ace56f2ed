#include "gdal/trb_dataset.h"

#include "ogr_spatialref.h"

namespace trb2asc {

TrbDataset* TrbDataset::open(const char* path) {
  auto content = std::make_shared<TrbContent>();
  if (!readTrbContent(path, content.get())) {
    return nullptr;
  }
  std::unique_ptr<TrbDataset> dataset(new TrbDataset());
  dataset->m_srs = new OGRSpatialReference();
  dataset->m_srs->SetWellKnownGeogCS("WGS84");
  dataset->m_srs->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  dataset->m_layers[0].reset(new TrbLayer(TrbLayerKind::kTracks, content, dataset->m_srs));
  dataset->m_layers[1].reset(
      new TrbLayer(TrbLayerKind::kTrackPoints, content, dataset->m_srs));
  dataset->SetDescription(path);
  return dataset.release();
}

TrbDataset::~TrbDataset() {
  m_layers[0].reset();
  m_layers[1].reset();
  if (m_srs != nullptr) {
    m_srs->Release();
  }
}

OGRLayer* TrbDataset::GetLayer(int index) {
  return index == 0 || index == 1 ? m_layers[index].get() : nullptr;
}

int TrbDataset::TestCapability(const char* /*capability*/) {
  return FALSE;  // read-only: no layer is created or deleted
}

}  // namespace trb2asc
