// A track-tail file opened by the GDAL driver: read once at the open, then shown as the
// layers `tracks` and `track_points`. Each dataset holds its own content, so datasets open
// at once, in one thread or in several, share nothing.
#ifndef TRB2ASC_GDAL_TRB_DATASET_H_
#define TRB2ASC_GDAL_TRB_DATASET_H_

#include <memory>

#include "gdal/trb_layer.h"
#include "gdal_priv.h"

namespace trb2asc {

class TrbDataset final : public GDALDataset {
 public:
  // Reads path (GDAL's error handler is told why when it returns null).
  static TrbDataset* open(const char* path);
  ~TrbDataset() override;

  int GetLayerCount() override { return 2; }
  OGRLayer* GetLayer(int index) override;
  int TestCapability(const char* capability) override;

 private:
  TrbDataset() = default;

  OGRSpatialReference* srs = nullptr;
  std::unique_ptr<TrbLayer> layers[2];
};

}  // namespace trb2asc

#endif  // TRB2ASC_GDAL_TRB_DATASET_H_
