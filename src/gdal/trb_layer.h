// The driver's two layers over one file's content, WGS 84 with longitude first:
//  - tracks: one feature (id 1) for the file: name, points, first_record, last_record,
//    length_km; a LineString when it has two points or more, else no geometry.
//  - track_points: one Point per point, its id and its `record` field the record number.
// Counts, extent, random read and SetNextByIndex answer from the content directly and
// give what a sequential read gives; with a filter set, GDAL's generic paths answer.
// Fields and geometries a caller ignores (SetIgnoredFields) are not made.
#ifndef TRB2ASC_GDAL_TRB_LAYER_H_
#define TRB2ASC_GDAL_TRB_LAYER_H_

#include <memory>

#include "gdal/trb_content.h"
#include "ogrsf_frmts.h"

namespace trb2asc {

enum class TrbLayerKind { kTracks, kTrackPoints };

class TrbLayer final : public OGRLayer, public OGRGetNextFeatureThroughRaw<TrbLayer> {
  DEFINE_GET_NEXT_FEATURE_THROUGH_RAW(TrbLayer)

 public:
  // content is shared by the dataset's layers and outlives them; srs is referenced.
  TrbLayer(TrbLayerKind layerKind, std::shared_ptr<const TrbContent> sharedContent,
           OGRSpatialReference* spatialReference);
  ~TrbLayer() override;

  void ResetReading() override;
  OGRFeature* GetFeature(GIntBig fid) override;
  OGRErr SetNextByIndex(GIntBig index) override;
  GIntBig GetFeatureCount(int force) override;
  OGRErr GetExtent(OGREnvelope* extent, int force) override;
  OGRErr GetExtent(int geometryField, OGREnvelope* extent, int force) override;
  OGRFeatureDefn* GetLayerDefn() override { return definition; }
  int TestCapability(const char* capability) override;

 private:
  OGRFeature* GetNextRawFeature();  // NOLINT(readability-identifier-naming): GDAL's name
  GIntBig featureCount() const;
  OGRFeature* featureAt(GIntBig index);
  bool filtered() const { return m_poFilterGeom != nullptr || m_poAttrQuery != nullptr; }

  TrbLayerKind kind;
  std::shared_ptr<const TrbContent> content;
  OGRFeatureDefn* definition;
  GIntBig nextIndex = 0;
  double lengthKm = -1;  // the track's length once a feature of tracks was made  // index of the
                         // next feature a sequential read looks at
};

}  // namespace trb2asc

#endif  // TRB2ASC_GDAL_TRB_LAYER_H_
