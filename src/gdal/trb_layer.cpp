/*
 * Builds the definitions of the two layers and makes each feature on demand from the dataset's
 * shared, read-only content. A sequential read steps nextIndex through GetNextRawFeature, and
 * GDAL's wrapper applies any filter to those raw features. GetFeature finds a point by its record
 * with a binary search. Counts, extent and SetNextByIndex are computed directly only while no
 * filter is set; otherwise they fall back to OGRLayer. The track's length is computed only when a
 * tracks feature first asks for it, and then kept.
 */
#include "gdal/trb_layer.h"

#include <algorithm>

#include "track/decimal_format.h"

namespace trb2asc {

TrbLayer::TrbLayer(TrbLayerKind layerKind, std::shared_ptr<const TrbContent> sharedContent,
                   OGRSpatialReference* spatialReference)
    : kind(layerKind), content(std::move(sharedContent)) {
  const bool tracks = kind == TrbLayerKind::kTracks;
  definition = new OGRFeatureDefn(tracks ? "tracks" : "track_points");
  SetDescription(definition->GetName());
  // The layer's own hold on the definition, given back by the Release in the destructor.
  definition->Reference();
  definition->SetGeomType(tracks ? wkbLineString : wkbPoint);
  definition->GetGeomFieldDefn(0)->SetSpatialRef(spatialReference);
  // featureAt sets fields by position, so this order must hold: name 0, points 1, first_record 2,
  // last_record 3, length_km 4.
  if (tracks) {
    OGRFieldDefn name("name", OFTString);
    definition->AddFieldDefn(&name);
    OGRFieldDefn points("points", OFTInteger);
    definition->AddFieldDefn(&points);
    OGRFieldDefn first("first_record", OFTInteger);
    definition->AddFieldDefn(&first);
    OGRFieldDefn last("last_record", OFTInteger);
    definition->AddFieldDefn(&last);
    OGRFieldDefn length("length_km", OFTReal);
    length.SetPrecision(3);
    definition->AddFieldDefn(&length);
  } else {
    // Positions used by featureAt: record 0, track_fid 1, track_seg_id 2, track_seg_point_id 3,
    // name 4. Adding a field in between shifts every later one.
    OGRFieldDefn record("record", OFTInteger);
    definition->AddFieldDefn(&record);
    // The fields of GDAL's own GPX track points, so that its GPX writer takes this layer
    // for one: ogr2ogr -f GPX writes a trk of trkpt named by record, as trbconv does.
    const char* const gpxFields[] = {"track_fid", "track_seg_id", "track_seg_point_id"};
    for (const char* gpxField : gpxFields) {
      OGRFieldDefn field(gpxField, OFTInteger);
      definition->AddFieldDefn(&field);
    }
    OGRFieldDefn name("name", OFTString);
    definition->AddFieldDefn(&name);
  }
}

TrbLayer::~TrbLayer() {
  definition->Release();
}

GIntBig TrbLayer::featureCount() const {
  // The tracks layer always has exactly one feature, even when the file has no points.
  return kind == TrbLayerKind::kTracks ? 1 : static_cast<GIntBig>(content->points.size());
}

// index is a position in content->points and is not checked: callers keep it within [0,
// featureCount()). The tracks kind ignores it. The caller owns the returned feature.
OGRFeature* TrbLayer::featureAt(GIntBig index) {
  const std::vector<TrbPoint>& points = content->points;
  auto* feature = new OGRFeature(definition);
  // Fields and the geometry a caller asked to be left out (SetIgnoredFields) are not made.
  const auto wanted = [this](int field) {
    return definition->GetFieldDefn(field)->IsIgnored() == FALSE;
  };
  const bool geometryWanted = definition->IsGeometryIgnored() == FALSE;
  if (kind == TrbLayerKind::kTrackPoints) {
    const TrbPoint& point = points[static_cast<size_t>(index)];
    // The FID is the record number, not the position, which is why GetFeature searches by record.
    feature->SetFID(point.record);
    if (wanted(0)) {
      feature->SetField(0, point.record);
    }
    if (wanted(1)) {
      feature->SetField(1, 1);  // the one track's id
    }
    if (wanted(2)) {
      feature->SetField(2, 0);
    }
    if (wanted(3)) {
      // The point's position in the one segment: the third point gets 2.
      feature->SetField(3, static_cast<GIntBig>(index));
    }
    if (wanted(4)) {
      char name[kMaxDecimalLength + 1];
      // The name is the record number in decimal, so record 42 is named "42".
      name[formatDecimal(static_cast<unsigned>(point.record), name)] = '\0';
      feature->SetField(4, name);
    }
    if (geometryWanted) {
      auto* geometry = new OGRPoint(point.longitude, point.latitude);
      geometry->assignSpatialReference(GetSpatialRef());
      feature->SetGeometryDirectly(geometry);
    }
    return feature;
  }
  feature->SetFID(1);
  if (wanted(0)) {
    feature->SetField(0, content->name.c_str());
  }
  if (wanted(1)) {
    feature->SetField(1, static_cast<int>(points.size()));
  }
  // With no points, first_record and last_record stay unset (null).
  if (!points.empty() && wanted(2)) {
    feature->SetField(2, points.front().record);
  }
  if (!points.empty() && wanted(3)) {
    feature->SetField(3, points.back().record);
  }
  if (wanted(4)) {
    // A negative value means the length has not been computed yet. The content never changes, so
    // the first result is reused by every later tracks feature.
    if (lengthKm < 0) {
      lengthKm = trackLengthKm(points);
    }
    feature->SetField(4, lengthKm);
  }
  // A LineString needs two points. With one point or none the feature has no geometry, which
  // matches GetExtent's failure for that case.
  if (points.size() >= 2 && geometryWanted) {
    auto* line = new OGRLineString();
    line->setNumPoints(static_cast<int>(points.size()), FALSE);
    for (size_t i = 0; i < points.size(); ++i) {
      line->setPoint(static_cast<int>(i), points[i].longitude, points[i].latitude);
    }
    line->assignSpatialReference(GetSpatialRef());
    feature->SetGeometryDirectly(line);
  }
  return feature;
}

void TrbLayer::ResetReading() {
  nextIndex = 0;
}

OGRFeature* TrbLayer::GetNextRawFeature() {
  // At the end this returns null and leaves nextIndex there until ResetReading or SetNextByIndex
  // moves it.
  if (nextIndex >= featureCount()) {
    return nullptr;
  }
  return featureAt(nextIndex++);
}

OGRFeature* TrbLayer::GetFeature(GIntBig fid) {
  if (kind == TrbLayerKind::kTracks) {
    // The track's only FID is 1.
    return fid == 1 ? featureAt(0) : nullptr;
  }
  // The points are in record order, so the id is found by halves.
  const std::vector<TrbPoint>& points = content->points;
  // This relies on the points being in increasing record order. Example: with records 3, 5 and 9,
  // fid 5 finds position 1; fid 4 stops at record 5, which differs, so the result is null.
  const auto found =
      std::lower_bound(points.begin(), points.end(), fid,
                       [](const TrbPoint& point, GIntBig wanted) { return point.record < wanted; });
  if (found == points.end() || found->record != fid) {
    return nullptr;
  }
  return featureAt(found - points.begin());
}

OGRErr TrbLayer::SetNextByIndex(GIntBig index) {
  // With a filter set, an index counts only the matching features, so only a read through the
  // generic path can find it.
  if (filtered()) {
    return OGRLayer::SetNextByIndex(index);
  }
  if (index < 0 || index >= featureCount()) {
    // A bad index moves reading to the end, so the next read returns null.
    nextIndex = featureCount();
    return OGRERR_FAILURE;
  }
  nextIndex = index;
  return OGRERR_NONE;
}

GIntBig TrbLayer::GetFeatureCount(int force) {
  return filtered() ? OGRLayer::GetFeatureCount(force) : featureCount();
}

OGRErr TrbLayer::GetExtent(OGREnvelope* extent, int /*force*/) {
  const std::vector<TrbPoint>& points = content->points;
  if (points.empty() || (kind == TrbLayerKind::kTracks && points.size() < 2)) {
    return OGRERR_FAILURE;  // no feature has a geometry
  }
  *extent = OGREnvelope();
  for (const TrbPoint& point : points) {
    extent->Merge(point.longitude, point.latitude);
  }
  return OGRERR_NONE;
}

OGRErr TrbLayer::GetExtent(int geometryField, OGREnvelope* extent, int force) {
  if (geometryField == 0) {
    return GetExtent(extent, force);
  }
  // This layer has only geometry field 0; any other index is left to OGRLayer's handling.
  return OGRLayer::GetExtent(geometryField, extent, force);
}

int TrbLayer::TestCapability(const char* capability) {
  if (EQUAL(capability, OLCRandomRead) || EQUAL(capability, OLCFastGetExtent) ||
      EQUAL(capability, OLCStringsAsUTF8) || EQUAL(capability, OLCIgnoreFields)) {
    return TRUE;
  }
  if (EQUAL(capability, OLCFastFeatureCount) || EQUAL(capability, OLCFastSetNextByIndex)) {
    // Without a filter these are answered directly; with one the base class reads through the
    // features.
    return filtered() ? FALSE : TRUE;
  }
  return FALSE;
}

}  // namespace trb2asc
