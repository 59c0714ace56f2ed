#!/usr/bin/env python3
"""Checks trbconv's CSV, GPX, KML, GeoJSON, SVG and --info output with the programs people
read them with, on the sample track, the edge track, a track of one point, tracks of no
point, a track across the 180th meridian, several inputs in one output, tracks 5,000 km
apart in one picture and tracks on both sides of the 180th meridian in one picture.

Usage: trbconv_readers_check.py --trbconv PATH --tools DIR --schema GPX_XSD
                                [--kml-schema KML_XSD] [--chromium PATH]
                                [--sample TRB] [--keep DIR]

  --trbconv     the trbconv program to check
  --tools       the directory holding make_sample_track and make_edge_track (a build directory)
  --schema      the GPX 1.1 schema (gpx-1.1.xsd) for xmllint
  --kml-schema  the OGC KML 2.2 schema (default: kml-2.2/ogckml22.xsd beside the GPX schema)
  --chromium    the Chromium that screenshots the pictures (default: chromium on the PATH)
  --sample      the bundled sample track (default: made by make_sample_track)
  --keep        write the tracks and outputs there and keep them (default: a temporary directory)

Needs xmllint (libxml2-utils), gpsbabel, ogrinfo and ogr2ogr (gdal-bin), rsvg-convert
(librsvg2-bin), Chromium and gpxpy (python3-gpxpy; when this interpreter lacks it,
/usr/bin/python3 is asked). Every
coordinate is compared as decimal text with the coordinate text that `trbconv -f asc` writes
for the same input, never as a binary float. Prints what each reader gave back per track and
ends with a line of the checks passed and failed; the exit status is 1 when any failed.
"""
import argparse
import csv
import io
import json
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
import zlib
from decimal import Decimal, InvalidOperation

MILLIONTH = Decimal("0.000001")
LONGITUDE_LIMIT = Decimal(180)
LATITUDE_LIMIT = Decimal(90)

# The picture's geometry, as trbconv documents it (src/formats/svg_projection.h).
MAP_WIDTH, MAP_HEIGHT, MAP_MARGIN = 800, 600, 40
KM_PER_DEGREE = 6371.0088 * math.pi / 180.0
MAX_PIXELS_PER_KM = 1000.0
START_COLOUR = (0x00, 0xC0, 0x00)
END_COLOUR = (0xE0, 0x00, 0x00)
FIRST_TRACK_COLOUR = (0x1F, 0x77, 0xB4)
EARTH_RADIUS_KM = 6371.0088
# The tracks' colours in every format, in output order (src/formats/palette.h).
PALETTE = ["1f77b4", "ff7f0e", "9467bd", "8c564b", "e377c2", "17becf", "bcbd22", "7f7f7f",
           "393b79", "e7ba52", "7b4173", "000000", "6baed6", "a55194", "8c6d31", "5254a3"]
KML_NAMESPACE = {"k": "http://www.opengis.net/kml/2.2"}
GPX_NAMESPACES = {"g": "http://www.topografix.com/GPX/1/1",
                  "s": "http://www.topografix.com/GPX/gpx_style/0/2"}


def palette_rgb(index):
    hex_colour = PALETTE[index % len(PALETTE)]
    return tuple(int(hex_colour[i:i + 2], 16) for i in (0, 2, 4))


class Checks:
    """Counts the checks; a failed one is printed at once and does not stop the others."""

    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, condition, what):
        if condition:
            self.passed += 1
        else:
            self.failed += 1
            print(f"  FAILED: {what}", flush=True)
        return condition


CHECKS = Checks()


def run(command, **options):
    return subprocess.run(command, capture_output=True, **options)


def six_decimals(text):
    """The number as six-decimal text without the sign of zero ("-0" and "0.0" are
    "0.000000"); None when it is not a number of at most six decimals."""
    try:
        value = Decimal(str(text).strip())
    except InvalidOperation:
        return None
    if not value.is_finite() or value.quantize(MILLIONTH) != value:
        return None
    if value == 0:
        value = Decimal(0)
    return format(value.quantize(MILLIONTH), "f")


def same_meridian(longitude):
    """-180 and 180 are one meridian: GPX has to write 180 as -180."""
    return "-180.000000" if longitude == "180.000000" else longitude


def millionths(text):
    return int(Decimal(text) * 1000000)


# ---------------------------------------------------------------- the tracks


def track_tail_bytes(count, points):
    data = bytearray(200) + struct.pack("<i", count)
    for latitude, longitude in points:
        data += struct.pack("<dd", latitude, longitude) + bytes(32)
    return bytes(data)


def make_tracks(tools, sample, work):
    """The inputs by name, in the order the multi-input outputs hold them."""
    paths = {}
    paths["sample"] = os.path.join(work, "sample.trb")
    if sample:
        shutil.copyfile(sample, paths["sample"])
    else:
        subprocess.run([os.path.join(tools, "make_sample_track"), paths["sample"]], check=True)
    paths["edge"] = os.path.join(work, "edge.trb")
    subprocess.run([os.path.join(tools, "make_edge_track"), paths["edge"]], check=True)
    # A count of 0 examines one record.
    paths["one"] = os.path.join(work, "one.trb")
    with open(paths["one"], "wb") as out:
        out.write(track_tail_bytes(0, [(47.376887, 8.545123)]))
    # Two records the range filter drops: no point kept.
    paths["none"] = os.path.join(work, "none.trb")
    with open(paths["none"], "wb") as out:
        out.write(track_tail_bytes(1, [(400.0, 8.5), (10.0, -360.0)]))
    # Nothing after the count: no record at all.
    paths["empty"] = os.path.join(work, "empty.trb")
    with open(paths["empty"], "wb") as out:
        out.write(bytes(204))
    # Near Fiji, across the 180th meridian three times.
    paths["fiji"] = os.path.join(work, "fiji.trb")
    fiji = [(-17.8, 179.97), (-17.81, 179.99), (-17.82, -179.99), (-17.83, -179.97),
            (-17.84, 179.98), (-17.85, -179.98)]
    with open(paths["fiji"], "wb") as out:
        out.write(track_tail_bytes(len(fiji), fiji))
    return paths


def make_pictures(work):
    """Inputs of the pictures' own groups: tracks of a few km 5,000 km apart, and two on
    both sides of the 180th meridian."""
    tracks = {
        "zurich": [(47.37, 8.54), (47.38, 8.56), (47.36, 8.58), (47.365, 8.57)],
        "lagos": [(6.52, 3.38), (6.53, 3.40), (6.51, 3.41)],
        "nairobi": [(-1.28, 36.82), (-1.29, 36.84)],
        "east": [(-16.8, 179.95), (-16.81, 179.99)],
        "west": [(-16.82, -179.99), (-16.83, -179.95)],
    }
    paths = {}
    for name, points in tracks.items():
        paths[name] = os.path.join(work, name + ".trb")
        with open(paths[name], "wb") as out:
            out.write(track_tail_bytes(len(points), points))
    return paths


class Track:
    """An input's points as the coordinate text gives them: (record, lon, lat) texts."""

    def __init__(self, name, path, points):
        self.name = name
        self.path = path
        self.points = points
        self.globe = [p for p in points
                      if abs(Decimal(p[1])) <= LONGITUDE_LIMIT
                      and abs(Decimal(p[2])) <= LATITUDE_LIMIT]


def asc_points(trbconv, path):
    result = run([trbconv, "-f", "asc", path])
    CHECKS.check(result.returncode == 0, f"{path}: trbconv -f asc exit status {result.returncode}")
    text = result.stdout.decode("ascii")
    CHECKS.check(text == "" or text.endswith("\r\n"), f"{path}: asc ends with CR LF")
    points = []
    for line in text.split("\r\n")[:-1]:
        longitude, latitude, number = line.split(" , ")
        points.append((number.strip('"'), longitude, latitude))
    return points


# ---------------------------------------------------------------- conversions


def convert(trbconv, form, tracks, out):
    """Runs trbconv -f form -o out on the tracks; checks the exit status and the one
    warning per input with points off the globe."""
    result = run([trbconv, "-f", form, "-o", out] + [t.path for t in tracks])
    stderr = result.stderr.decode("utf-8", "replace")
    CHECKS.check(result.returncode == 0,
                 f"{out}: exit status {result.returncode}, stderr {stderr!r}")
    CHECKS.check(os.path.exists(out), f"{out}: written")
    # The same inputs give the same bytes, run after run (the same file name: the
    # document's name is the output's).
    again = os.path.join(os.path.dirname(out), "again", os.path.basename(out))
    os.makedirs(os.path.dirname(again), exist_ok=True)
    run([trbconv, "-f", form, "-o", again] + [t.path for t in tracks])
    if os.path.exists(out) and os.path.exists(again):
        with open(out, "rb") as first, open(again, "rb") as second:
            CHECKS.check(first.read() == second.read(), f"{out}: a second run gives other bytes")
        os.remove(again)
    if form in ("gpx", "kml", "geojson", "svg"):
        for track in tracks:
            off = len(track.points) - len(track.globe)
            if off:
                CHECKS.check(f"{off} points off the globe left out" in stderr,
                             f"{out}: warning of {off} points off the globe for {track.name}: "
                             f"{stderr!r}")
    return stderr


def expected_gpx_points(track):
    return [(r, same_meridian(six_decimals(lon)), six_decimals(lat))
            for r, lon, lat in track.globe]


def normalised(points):
    return [(r, six_decimals(lon), six_decimals(lat)) for r, lon, lat in points]


# ---------------------------------------------------------------- GPX

GPXPY_CODE = r"""
import json, sys, gpxpy
with open(sys.argv[1], encoding="utf-8") as source:
    gpx = gpxpy.parse(source)
print(json.dumps({"creator": gpx.creator, "tracks": [
    {"name": t.name, "segments": len(t.segments),
     "points": [[p.name, repr(p.longitude), repr(p.latitude)]
                for s in t.segments for p in s.points]} for t in gpx.tracks]}))
"""


def gpxpy_read(path):
    interpreters = [sys.executable, "/usr/bin/python3"]
    for interpreter in interpreters:
        if not os.path.exists(interpreter):
            continue
        result = run([interpreter, "-c", GPXPY_CODE, path])
        if result.returncode == 0:
            return json.loads(result.stdout)
        if b"No module named 'gpxpy'" not in result.stderr:
            return {"error": result.stderr.decode("utf-8", "replace")}
    return {"error": "gpxpy not found (install python3-gpxpy)"}


def gpsbabel_points(path, input_format, tracks):
    """(name, lon, lat) of what GPSBabel reads: track points with tracks, else waypoints."""
    command = ["gpsbabel"] + (["-t"] if tracks else ["-w"])
    command += ["-i", input_format, "-f", path, "-o", "unicsv,utc=0", "-F", "-"]
    result = run(command)
    if result.returncode != 0:
        return None, result.stderr.decode("utf-8", "replace")
    rows = list(csv.DictReader(io.StringIO(result.stdout.decode("utf-8"))))
    return [(row.get("Name", ""), six_decimals(row["Longitude"]), six_decimals(row["Latitude"]))
            for row in rows], ""


def check_gpx_metadata(path, tracks, document_name):
    """The document's name, the bounds of the points as written, each track's colour."""
    text = open(path, encoding="utf-8").read()
    CHECKS.check("<time" not in text, f"{path}: no time")
    root = ElementTree.parse(path).getroot()
    metadata = root.find("g:metadata", GPX_NAMESPACES)
    if not CHECKS.check(metadata is not None, f"{path}: <metadata>"):
        return "no metadata"
    name = metadata.findtext("g:name", namespaces=GPX_NAMESPACES)
    CHECKS.check(name == document_name, f"{path}: metadata name {name!r}, {document_name!r} expected")
    bounds = metadata.find("g:bounds", GPX_NAMESPACES)
    written = [p for t in tracks for p in expected_gpx_points(t)]
    shown = "no bounds"
    if not written:
        CHECKS.check(bounds is None, f"{path}: bounds without points")
    elif CHECKS.check(bounds is not None, f"{path}: no <bounds>"):
        want = {
            "minlat": min((p[2] for p in written), key=Decimal),
            "minlon": min((p[1] for p in written), key=Decimal),
            "maxlat": max((p[2] for p in written), key=Decimal),
            "maxlon": max((p[1] for p in written), key=Decimal),
        }
        for key, value in want.items():
            got = bounds.get(key)
            CHECKS.check(re.fullmatch(r"-?\d+\.\d{6}", got or "") is not None
                         and six_decimals(got) == value,
                         f"{path}: bounds {key}={got!r}, the extreme point has {value}")
        shown = " ".join(f"{k}={bounds.get(k)}" for k in want)
    for index, trk in enumerate(root.findall("g:trk", GPX_NAMESPACES)):
        colour = trk.findtext("g:extensions/s:line/s:color", namespaces=GPX_NAMESPACES)
        CHECKS.check(colour == PALETTE[index % len(PALETTE)],
                     f"{path}: track {index} colour {colour}, {PALETTE[index % len(PALETTE)]} expected")
    return shown


def check_gpx(path, tracks, schema, document_name):
    result = run(["xmllint", "--noout", "--schema", schema, path])
    valid = CHECKS.check(result.returncode == 0,
                         f"{path}: xmllint --schema: {result.stderr.decode(errors='replace')}")
    text = open(path, encoding="utf-8").read()
    CHECKS.check(re.search(r'creator="trbconv [^"]+"', text) is not None, f"{path}: creator")
    bounds = check_gpx_metadata(path, tracks, document_name)
    expected = [p for t in tracks for p in expected_gpx_points(t)]
    got, error = gpsbabel_points(path, "gpx", True)
    CHECKS.check(got is not None and [(p[0].strip('"'), p[1], p[2]) for p in got] == expected,
                 f"{path}: GPSBabel points {error or (got[:3] if got else got)} "
                 f"vs expected {expected[:3]} ({len(got or [])}/{len(expected)})")
    parsed = gpxpy_read(path)
    gpxpy_counts = []
    if CHECKS.check("error" not in parsed, f"{path}: gpxpy: {parsed.get('error')}"):
        CHECKS.check(len(parsed["tracks"]) == len(tracks),
                     f"{path}: gpxpy finds {len(parsed['tracks'])} tracks, {len(tracks)} expected")
        for track, got_track in zip(tracks, parsed["tracks"]):
            points = [(n, six_decimals(lon), six_decimals(lat))
                      for n, lon, lat in got_track["points"]]
            CHECKS.check(got_track["name"] == track.name,
                         f"{path}: gpxpy track name {got_track['name']!r}, {track.name!r} expected")
            CHECKS.check(got_track["segments"] == 1, f"{path}: one trkseg per track")
            CHECKS.check(points == expected_gpx_points(track),
                         f"{path}: gpxpy points of {track.name} differ")
            gpxpy_counts.append(f"{got_track['name']}={len(points)}")
    print(f"  gpx  {os.path.basename(path)}: xmllint {'valid' if valid else 'INVALID'}; "
          f"GPSBabel {len(got or [])}/{len(expected)} points; "
          f"gpxpy {len(parsed.get('tracks', []))} tracks ({', '.join(gpxpy_counts)}); {bounds}")


# ---------------------------------------------------------------- ogrinfo


def ogr_features(path):
    """Per layer, the features ogrinfo reads: (fields dict, geometry WKT or None)."""
    result = run(["ogrinfo", "-ro", "-al", "-geom=ISO_WKT", path])
    if result.returncode != 0:
        return None, result.stderr.decode("utf-8", "replace")
    layers = {}
    order = []
    current = None
    feature = None
    for line in result.stdout.decode("utf-8").splitlines():
        layer = re.match(r"^Layer name: (.*)$", line)
        if layer:
            current = layer.group(1)
            layers[current] = []
            order.append(current)
            continue
        start = re.match(r"^OGRFeature\((.*)\):\d+$", line)
        if start:
            feature = {"fields": {}, "geometry": None}
            layers[start.group(1)].append(feature)
            continue
        if feature is None:
            continue
        field = re.match(r"^  (\S+) \([A-Za-z]+\) = (.*)$", line)
        if field:
            feature["fields"][field.group(1)] = field.group(2)
        elif re.match(r"^  (POINT|LINESTRING|MULTI|GEOMETRYCOLLECTION)", line):
            feature["geometry"] = line.strip()
    return [(name, layers[name]) for name in order], ""


def wkt_parts(wkt):
    """The parts of a POINT, LINESTRING or MULTILINESTRING: lists of (lon, lat) texts."""
    body = wkt[wkt.index("(") + 1:wkt.rindex(")")]
    parts = re.findall(r"\(([^()]*)\)", body) if wkt.startswith("MULTI") else [body]
    return [[(six_decimals(pair.split()[0]), six_decimals(pair.split()[1]))
             for pair in part.split(",")] for part in parts]


def without_cuts(parts):
    """The positions of a line cut at the 180th meridian, less the ends each cut added."""
    joined = []
    for index, part in enumerate(parts):
        joined += part[(1 if index > 0 else 0):(len(part) - 1 if index + 1 < len(parts) else len(part))]
    return joined


def wkt_positions(wkt):
    """(lon, lat) six-decimal texts of a POINT, LINESTRING or MULTILINESTRING, less the
    ends the cuts at the 180th meridian added."""
    return without_cuts(wkt_parts(wkt))


def lonlat(points):
    return [(six_decimals(lon), six_decimals(lat)) for _, lon, lat in points]


# ---------------------------------------------------------------- KML


def kml_colour(index):
    """The palette colour as KML writes it: alpha, blue, green, red."""
    rgb = PALETTE[index % len(PALETTE)]
    return "ff" + rgb[4:6] + rgb[2:4] + rgb[0:2]


def check_kml_structure(path, tracks, document_name):
    """A named document; per track a folder whose line is one placemark styled in the
    track's colour, 3 to 4 px wide, and whose points are in a hidden folder of their own
    with a style: each folder holds one kind of geometry."""
    document = ElementTree.parse(path).getroot().find("k:Document", KML_NAMESPACE)
    name = document.findtext("k:name", namespaces=KML_NAMESPACE)
    CHECKS.check(name == document_name, f"{path}: document name {name!r}, {document_name!r} expected")
    styles = {style.get("id"): style for style in document.findall("k:Style", KML_NAMESPACE)}
    folders = document.findall("k:Folder", KML_NAMESPACE)
    CHECKS.check(len(folders) == len(tracks), f"{path}: {len(folders)} folders")
    shown = []
    for index, (track, folder) in enumerate(zip(tracks, folders)):
        placemarks = folder.findall("k:Placemark", KML_NAMESPACE)
        inner = folder.findall("k:Folder", KML_NAMESPACE)
        if len(track.globe) >= 2:
            lines = [p for p in placemarks if p.find("k:LineString", KML_NAMESPACE) is not None]
            CHECKS.check(len(placemarks) == 1 and len(lines) == 1,
                         f"{path}: {track.name}: the folder holds its line only")
            url = placemarks[0].findtext("k:styleUrl", default="", namespaces=KML_NAMESPACE)
            style = styles.get(url[1:]) if url.startswith("#") else None
            colour = style.findtext("k:LineStyle/k:color", namespaces=KML_NAMESPACE) if style else None
            width = style.findtext("k:LineStyle/k:width", namespaces=KML_NAMESPACE) if style else None
            CHECKS.check(colour == kml_colour(index) and width is not None
                         and 3 <= float(width) <= 4,
                         f"{path}: {track.name}: line style {url!r} colour {colour} width {width}, "
                         f"{kml_colour(index)} 3-4 expected")
            shown.append(f"{track.name} line {colour}/{width}px")
        else:
            CHECKS.check(not placemarks, f"{path}: {track.name}: no line placemark")
        if not track.globe:
            CHECKS.check(not inner, f"{path}: {track.name}: no points folder")
            continue
        if not CHECKS.check(len(inner) == 1, f"{path}: {track.name}: one points folder"):
            continue
        points = inner[0].findall("k:Placemark", KML_NAMESPACE)
        hidden = inner[0].findtext("k:visibility", namespaces=KML_NAMESPACE) == "0"
        CHECKS.check(hidden, f"{path}: {track.name}: the points folder is hidden")
        CHECKS.check(len(points) == len(track.globe)
                     and all(p.find("k:Point", KML_NAMESPACE) is not None for p in points),
                     f"{path}: {track.name}: {len(points)} point placemarks in their folder")
        point_styles = {p.findtext("k:styleUrl", namespaces=KML_NAMESPACE) for p in points}
        CHECKS.check(len(point_styles) == 1 and all(
            u and u.startswith("#") and styles.get(u[1:]) is not None
            and styles[u[1:]].find("k:IconStyle", KML_NAMESPACE) is not None for u in point_styles),
                     f"{path}: {track.name}: points styled {point_styles}")
        shown.append(f"{len(points)} points {'hidden' if hidden else 'SHOWN'}")
    return shown


def check_kml(path, tracks, kml_schema, document_name, work):
    result = run(["xmllint", "--noout", "--schema", kml_schema, path])
    valid = CHECKS.check(result.returncode == 0,
                         f"{path}: xmllint --schema (KML 2.2): "
                         f"{result.stderr.decode(errors='replace')[-400:]}")
    structure = check_kml_structure(path, tracks, document_name)
    layers, error = ogr_features(path)
    counts = []
    if CHECKS.check(layers is not None, f"{path}: ogrinfo: {error}"):
        by_name = dict(layers)
        want_layers = [n for t in tracks for n in [t.name] + ([t.name + " points"] if t.globe else [])]
        CHECKS.check([name for name, _ in layers] == want_layers,
                     f"{path}: ogrinfo layers {[name for name, _ in layers]}, {want_layers} expected")
        for name, features in layers:
            kinds = {(f["geometry"] or "").split(" ")[0].split("(")[0] for f in features}
            CHECKS.check(len(kinds) <= 1, f"{path}: layer {name} mixes {kinds}")
        for track in tracks:
            lines = by_name.get(track.name, [])
            points = by_name.get(track.name + " points", [])
            line_vertices = wkt_positions(lines[0]["geometry"]) if lines else []
            want_line = lonlat(track.globe) if len(track.globe) >= 2 else []
            CHECKS.check(len(lines) == (1 if len(track.globe) >= 2 else 0)
                         and line_vertices == want_line,
                         f"{path}: {track.name}: LineString of {len(line_vertices)} vertices")
            got_points = [(f["fields"].get("Name"),) + wkt_positions(f["geometry"])[0]
                          for f in points]
            CHECKS.check(got_points == normalised(track.globe),
                         f"{path}: {track.name}: {len(got_points)} point placemarks")
            counts.append(f"{track.name}={len(line_vertices)} vertices/{len(got_points)} points")
    # Every layer into a Shapefile, which takes one kind of geometry per layer.
    shapes = os.path.join(work, os.path.basename(path) + ".shp.d")
    shutil.rmtree(shapes, ignore_errors=True)
    result = run(["ogr2ogr", "-f", "ESRI Shapefile", shapes, path])
    stderr = result.stderr.decode("utf-8", "replace")
    written = sorted(f for f in os.listdir(shapes) if f.endswith(".shp")) if os.path.isdir(shapes) else []
    CHECKS.check(result.returncode == 0 and "Unable to write" not in stderr
                 and len(written) == len(layers or []),
                 f"{path}: ogr2ogr to ESRI Shapefile: status {result.returncode}, "
                 f"{len(written)} shapefiles, {stderr[-300:]!r}")
    babel_points, error = gpsbabel_points(path, "kml", False)
    babel_line, line_error = gpsbabel_points(path, "kml", True)
    expected_points = [p for t in tracks for p in normalised(t.globe)]
    expected_line = [p for t in tracks if len(t.globe) >= 2 for p in lonlat(t.globe)]
    CHECKS.check(babel_points is not None and babel_points == expected_points,
                 f"{path}: GPSBabel placemarks {error} "
                 f"{len(babel_points or [])}/{len(expected_points)}")
    CHECKS.check(babel_line is not None and [p[1:] for p in babel_line] == expected_line,
                 f"{path}: GPSBabel line vertices {line_error} "
                 f"{len(babel_line or [])}/{len(expected_line)}")
    print(f"  kml  {os.path.basename(path)}: xmllint {'valid' if valid else 'INVALID'}; "
          f"{'; '.join(structure)}; ogrinfo {'; '.join(counts)}; ogr2ogr {len(written)} "
          f"shapefiles; GPSBabel {len(babel_points or [])}/{len(expected_points)} placemarks, "
          f"{len(babel_line or [])}/{len(expected_line)} line vertices")


# ---------------------------------------------------------------- GeoJSON


def crosses(a, b):
    """A step of more than 180 degrees: the line goes the short way, across 180."""
    return abs(millionths(b) - millionths(a)) > 180000000


def cut_latitude(a, b):
    """Where the step from a to b, (lon, lat) texts, meets the 180th meridian: the latitude
    interpolated along the short way, rounded to six decimals, halves away from zero."""
    lon_a, lat_a, lon_b, lat_b = (Decimal(v) for v in (a[0], a[1], b[0], b[1]))
    eastward = lon_a > lon_b
    before = 180 - lon_a if eastward else lon_a + 180
    after = lon_b + 180 if eastward else 180 - lon_b
    latitude = lat_a if before + after == 0 else lat_a + (lat_b - lat_a) * before / (before + after)
    text = format(latitude.quantize(MILLIONTH, rounding="ROUND_HALF_UP"), "f")
    return eastward, six_decimals(text)


def expected_parts(points):
    """A track's line as GeoJSON must cut it: parts of [lon, lat] texts."""
    parts = [[list(points[0])]]
    for a, b in zip(points, points[1:]):
        if crosses(a[0], b[0]):
            eastward, latitude = cut_latitude(a, b)
            parts[-1].append(["180.000000" if eastward else "-180.000000", latitude])
            parts.append([["-180.000000" if eastward else "180.000000", latitude]])
        parts[-1].append(list(b))
    return parts


def expected_box(points, cut):
    """[west, south, east, north] as numbers: across 180 (west > east) when a line is cut
    there and that box is narrower than the whole turn."""
    latitudes = [Decimal(lat) for _, lat in points]
    plain = [Decimal(lon) for lon, _ in points]
    shifted = [lon + 360 if lon < 0 else lon for lon in plain]
    if cut and max(shifted) - min(shifted) < 360:
        west, east = (lon - 360 if lon > 180 else lon for lon in (min(shifted), max(shifted)))
    elif cut:
        west, east = Decimal(-180), Decimal(180)
    else:
        west, east = min(plain), max(plain)
    return [west, min(latitudes), east, max(latitudes)]


def same_box(got, want):
    return (isinstance(got, list) and len(got) == 4
            and all(re.fullmatch(r"-?\d+\.\d{6}", str(v)) for v in got)
            and [Decimal(v) for v in got] == want)


def check_geojson(path, tracks):
    try:
        with open(path, encoding="utf-8") as source:
            # Numbers stay text: a float would hide a digit the writer changed.
            document = json.load(source, parse_float=str, parse_int=str)
    except ValueError as error:
        CHECKS.check(False, f"{path}: JSON: {error}")
        return
    features = document.get("features", [])
    CHECKS.check(document.get("type") == "FeatureCollection", f"{path}: a FeatureCollection")
    CHECKS.check(len(features) == len(tracks), f"{path}: {len(features)} features")
    counts = []
    any_cut = False
    for track, feature in zip(tracks, features):
        geometry = feature.get("geometry")
        # The coordinate text exactly, -0.000000 included.
        want = [[lon, lat] for _, lon, lat in track.globe]
        parts = expected_parts([(lon, lat) for _, lon, lat in track.globe]) if want else []
        cut = len(parts) > 1
        any_cut = any_cut or cut
        if len(want) == 0:
            got = [] if geometry is None else None
            CHECKS.check("bbox" not in feature, f"{path}: {track.name}: a bbox without points")
        else:
            if len(want) == 1:
                got = [geometry["coordinates"]] if geometry and geometry["type"] == "Point" else None
                parts = [want]
            elif cut:
                got = (geometry["coordinates"]
                       if geometry and geometry["type"] == "MultiLineString" else None)
                # No step over 180 degrees within a part, and each part a line.
                CHECKS.check(got is not None and all(
                    len(part) >= 2 and not any(crosses(a[0], b[0]) for a, b in zip(part, part[1:]))
                    for part in got), f"{path}: {track.name}: parts of the MultiLineString")
                got = got if got == parts else None
                parts = got or parts
            else:
                got = (geometry["coordinates"]
                       if geometry and geometry["type"] == "LineString" else None)
                parts = [got] if got else parts
            if cut:
                got = without_cuts(got) if got else got
            box = feature.get("bbox")
            want_box = expected_box([(lon, lat) for _, lon, lat in track.globe], cut)
            CHECKS.check(same_box(box, want_box),
                         f"{path}: {track.name}: bbox {box}, {[str(v) for v in want_box]} expected")
            CHECKS.check(not cut or (box and Decimal(box[0]) > Decimal(box[2])),
                         f"{path}: {track.name}: a bbox across 180 has west > east: {box}")
        CHECKS.check(got == want, f"{path}: {track.name}: coordinates differ from the asc text")
        properties = feature.get("properties", {})
        CHECKS.check(properties.get("name") == track.name, f"{path}: name {properties.get('name')}")
        CHECKS.check(properties.get("records") == [r for r, _, _ in track.globe],
                     f"{path}: {track.name}: records")
        counts.append(f"{track.name}={len(got or [])}" + (f" in {len(parts)} parts" if cut else ""))
    points = [(lon, lat) for t in tracks for _, lon, lat in t.globe]
    if points:
        want_box = expected_box(points, any_cut)
        CHECKS.check(same_box(document.get("bbox"), want_box),
                     f"{path}: collection bbox {document.get('bbox')}, "
                     f"{[str(v) for v in want_box]} expected")
    else:
        CHECKS.check("bbox" not in document, f"{path}: a collection bbox without points")
    layers, error = ogr_features(path)
    ogr_counts = []
    if CHECKS.check(layers is not None and len(layers) == 1, f"{path}: ogrinfo: {error}"):
        features = layers[0][1]
        CHECKS.check(len(features) == len(tracks), f"{path}: ogrinfo {len(features)} features")
        for track, feature in zip(tracks, features):
            positions = wkt_positions(feature["geometry"]) if feature["geometry"] else []
            CHECKS.check(positions == lonlat(track.globe),
                         f"{path}: ogrinfo {track.name}: {len(positions)} positions")
            CHECKS.check(feature["fields"].get("name") == track.name,
                         f"{path}: ogrinfo name {feature['fields'].get('name')}")
            ogr_counts.append(f"{track.name}={len(positions)}")
    print(f"  geojson {os.path.basename(path)}: json {', '.join(counts)}; "
          f"bbox {document.get('bbox')}; ogrinfo {', '.join(ogr_counts)}")


# ---------------------------------------------------------------- SVG


def read_png(path):
    """(width, height, rows of RGBA tuples) of an 8-bit RGB or RGBA, non-interlaced PNG."""
    with open(path, "rb") as source:
        data = source.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    position = 8
    idat = b""
    width = height = colour = 0
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        position += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace != 0:
                raise ValueError(f"PNG of depth {depth}, colour type {colour}")
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    at = 0
    for _ in range(height):
        kind = raw[at]
        line = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + predictor) & 0xFF
        rows.append(line)
        previous = line

    def pixel(x, y):
        line = rows[y]
        return tuple(line[x * channels:x * channels + 3])

    return width, height, pixel


def projection(tracks):
    """The picture's projection, computed here from the documented rules, or None."""
    points = [(millionths(lon), millionths(lat)) for t in tracks for _, lon, lat in t.globe]
    if not points:
        return None
    latitudes = [lat for _, lat in points]
    plain = [lon for lon, _ in points]
    shifted = [lon + 360000000 if lon < 0 else lon for lon in plain]
    shift = max(shifted) - min(shifted) < max(plain) - min(plain)
    longitudes = shifted if shift else plain
    longitude_sum = min(longitudes) + max(longitudes)
    latitude_sum = min(latitudes) + max(latitudes)
    squeeze = math.cos(math.radians(latitude_sum / 2e6))
    width = (max(longitudes) - min(longitudes)) * squeeze
    height = max(latitudes) - min(latitudes)
    scale = MAX_PIXELS_PER_KM * KM_PER_DEGREE / 1e6
    if width > 0:
        scale = min(scale, (MAP_WIDTH - 2 * MAP_MARGIN) / width)
    if height > 0:
        scale = min(scale, (MAP_HEIGHT - 2 * MAP_MARGIN) / height)

    def place(lon_text, lat_text):
        lon = millionths(lon_text)
        if shift and lon < 0:
            lon += 360000000
        x = MAP_WIDTH / 2 + (2 * lon - longitude_sum) / 2 * scale * squeeze
        y = MAP_HEIGHT / 2 - (2 * millionths(lat_text) - latitude_sum) / 2 * scale
        return x, y

    return place


def near(colour, want, tolerance=24):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, want))


def chromium_png(chromium, path, width, height, png):
    """Chromium's screenshot of the picture at its own size, or an error text."""
    profile = tempfile.mkdtemp(prefix="trbconv-chromium-")
    try:
        result = run([chromium, "--headless", "--no-sandbox", "--disable-gpu",
                      "--disable-background-networking", "--hide-scrollbars",
                      f"--user-data-dir={profile}", f"--window-size={width},{height}",
                      f"--screenshot={png}", "file://" + os.path.abspath(path)], timeout=120)
    finally:
        shutil.rmtree(profile, ignore_errors=True)
    if result.returncode != 0 or not os.path.exists(png):
        return result.stderr.decode("utf-8", "replace")[-300:]
    return None


def colour_near(pixel, width, height, x, y, want, reach):
    """True when a pixel within reach of (x, y) has the colour want."""
    for dy in range(-reach, reach + 1):
        for dx in range(-reach, reach + 1):
            px, py = int(x) + dx, int(y) + dy
            if 0 <= px < width and 0 <= py < height and near(pixel(px, py), want, 12):
                return True
    return False


def check_track_colours(png, tracks, place, reader):
    """Each track with points shows in its own colour on the map, near its first point:
    its line, or the ring a track too small to see gets."""
    width, height, pixel = read_png(png)
    shown = []
    for index, track in enumerate(tracks):
        if not track.globe:
            continue
        x, y = place(track.globe[0][1], track.globe[0][2])
        seen = colour_near(pixel, width, height, x, y, palette_rgb(index), 40)
        CHECKS.check(seen, f"{png}: {reader}: {track.name}'s colour #{PALETTE[index]} "
                     f"is not on the map near ({x:.0f}, {y:.0f})")
        shown.append(f"{track.name} {'in its colour' if seen else 'NOT SEEN'}")
    return shown


def check_svg(path, tracks, work, chromium=None):
    result = run(["xmllint", "--noout", path])
    CHECKS.check(result.returncode == 0, f"{path}: xmllint well-formed")
    text = open(path, encoding="utf-8").read()
    CHECKS.check("<script" not in text and "href" not in text, f"{path}: no script, no reference")
    png = os.path.join(work, os.path.basename(path) + ".png")
    result = run(["rsvg-convert", "-o", png, path])
    if not CHECKS.check(result.returncode == 0, f"{path}: rsvg-convert: {result.stderr!r}"):
        return
    width, height, pixel = read_png(png)
    CHECKS.check(width == MAP_WIDTH and height >= MAP_HEIGHT, f"{png}: {width}x{height}")
    root = ElementTree.parse(path).getroot()
    circles = [c for c in root.iter() if c.tag.endswith("circle")]
    greens = [(float(c.get("cx")), float(c.get("cy"))) for c in circles
              if c.get("fill", "").lower() == "#00c000"]
    reds = [(float(c.get("cx")), float(c.get("cy"))) for c in circles
            if c.get("fill", "").lower() == "#e00000"]
    captions = "".join(t.text or "" for t in root.iter() if t.tag.endswith("text"))
    place = projection(tracks)
    report = []
    if place is None:
        CHECKS.check(not circles and "no points" in captions, f"{path}: says there are no points")
    with_points = [t for t in tracks if t.globe]
    CHECKS.check(len(greens) == len(with_points), f"{path}: {len(greens)} green dots")
    CHECKS.check(len(reds) == len([t for t in tracks if len(t.globe) >= 2]),
                 f"{path}: {len(reds)} red dots")
    for index, track in enumerate(with_points):
        x, y = place(track.globe[0][1], track.globe[0][2])
        svg_x, svg_y = greens[index] if index < len(greens) else (-1.0, -1.0)
        CHECKS.check(abs(svg_x - x) <= 0.11 and abs(svg_y - y) <= 0.11,
                     f"{path}: {track.name}: green dot at ({svg_x}, {svg_y}), "
                     f"projection ({x:.2f}, {y:.2f})")
        colour = pixel(int(x), int(y))
        CHECKS.check(near(colour, START_COLOUR),
                     f"{png}: {track.name}: pixel {colour} at the first point ({x:.1f}, {y:.1f})")
        report.append(f"{track.name} start ({x:.1f}, {y:.1f}) rgb{colour}")
        if len(track.globe) >= 2 and len(tracks) == 1:
            end_x, end_y = place(track.globe[-1][1], track.globe[-1][2])
            if math.hypot(end_x - x, end_y - y) > 12:
                end_colour = pixel(int(end_x), int(end_y))
                CHECKS.check(near(end_colour, END_COLOUR),
                             f"{png}: {track.name}: pixel {end_colour} at the last point")
    # With one track, its line runs through the vertices away from the dots.
    if len(tracks) == 1 and len(tracks[0].globe) >= 3:
        track = tracks[0]
        dots = [place(p[1], p[2]) for p in (track.globe[0], track.globe[-1])]
        inked = total = 0
        for _, lon, lat in track.globe[1:-1]:
            x, y = place(lon, lat)
            if min(math.hypot(x - dx, y - dy) for dx, dy in dots) < 8:
                continue
            total += 1
            r, g, b = pixel(int(x), int(y))
            inked += 1 if b > r + 40 and b > g else 0
        CHECKS.check(total == 0 or inked >= 0.95 * total,
                     f"{png}: {inked} of {total} vertices on the line's colour")
        report.append(f"{inked}/{total} vertices inked")
    for track in tracks:
        count = len(track.globe)
        words = "no points" if count == 0 else ("1 point" if count == 1 else f"{count} points")
        CHECKS.check(f"{track.name}: {words}" in captions, f"{path}: caption {track.name}: {words}")
    if place is not None:
        report += check_track_colours(png, tracks, place, "rsvg-convert")
        if chromium:
            shot = os.path.join(work, os.path.basename(path) + ".chromium.png")
            error = chromium_png(chromium, path, width, height, shot)
            if CHECKS.check(error is None, f"{path}: Chromium screenshot: {error}"):
                report += [f"Chromium: {', '.join(check_track_colours(shot, tracks, place, 'Chromium'))}"]
    print(f"  svg  {os.path.basename(path)}: {width}x{height} PNG; {len(greens)} green, "
          f"{len(reds)} red dots; {'; '.join(report) or 'no points'}")


def check_own_frame(path, tracks):
    """Tracks a few km apart on both sides of the 180th meridian keep a frame of their own
    size: together they span most of the map's width, not a sliver of the whole globe."""
    place = projection(tracks)
    xs = [place(lon, lat)[0] for t in tracks for _, lon, lat in t.globe]
    text = open(path, encoding="utf-8").read()
    bar = re.search(r">(\d+) (k?m)</text>", text)
    kilometres = int(bar.group(1)) / (1 if bar.group(2) == "km" else 1000) if bar else None
    CHECKS.check(max(xs) - min(xs) > 400 and kilometres is not None and kilometres <= 10,
                 f"{path}: the tracks span {max(xs) - min(xs):.0f} px with a {kilometres} km bar")
    print(f"  svg  {os.path.basename(path)}: across 180, {max(xs) - min(xs):.0f} px wide, "
          f"{kilometres} km scale bar")


# ---------------------------------------------------------------- CSV and --info


def check_csv(path, tracks, several):
    data = open(path, "rb").read()
    CHECKS.check(data.endswith(b"\r\n") and b"\n" not in data.replace(b"\r\n", b""),
                 f"{path}: CR LF line ends")
    rows = list(csv.reader(io.StringIO(data.decode("utf-8"), newline="")))
    header = (["track"] if several else []) + ["record", "longitude", "latitude"]
    CHECKS.check(rows[:1] == [header], f"{path}: header {rows[:1]}")
    want = [([t.name] if several else []) + [r, lon, lat] for t in tracks for r, lon, lat in t.points]
    CHECKS.check(rows[1:] == want, f"{path}: {len(rows) - 1} rows, {len(want)} expected")
    print(f"  csv  {os.path.basename(path)}: Python csv {len(rows) - 1}/{len(want)} rows")


def haversine(a, b):
    lat1, lat2 = math.radians(float(a[2])), math.radians(float(b[2]))
    step = millionths(b[1]) - millionths(a[1])
    if step > 180000000:
        step -= 360000000
    elif step < -180000000:
        step += 360000000
    h = (math.sin((lat2 - lat1) / 2) ** 2
         + math.cos(lat1) * math.cos(lat2) * math.sin(math.radians(step / 1e6) / 2) ** 2)
    return 2 * EARTH_RADIUS_KM * math.asin(math.sqrt(min(1.0, h)))


def extreme(points, index, pick):
    best = None
    for point in points:
        if best is None or pick(Decimal(point[index]), Decimal(best[index])):
            best = point
    return best[index]


def check_info(trbconv, tracks):
    result = run([trbconv, "--info"] + [t.path for t in tracks])
    CHECKS.check(result.returncode == 0, f"--info exit status {result.returncode}")
    lines = result.stdout.decode("utf-8").split("\n")
    CHECKS.check(lines[-1] == "", "--info ends with a line end")
    CHECKS.check(lines[0] == "file\trecords\tkept\ton_globe\tfirst\tlast\tmin_lon\tmin_lat"
                 "\tmax_lon\tmax_lat\tlength_km\toverflow\tat_0_0", f"--info header {lines[0]!r}")
    for track, line in zip(tracks, lines[1:]):
        fields = line.split("\t")
        if not CHECKS.check(len(fields) == 13, f"--info {track.name}: {len(fields)} fields"):
            continue
        globe = track.globe
        want = {
            "file": track.path,
            "kept": str(len(track.points)),
            "on_globe": str(len(globe)),
            "first": track.points[0][0] if track.points else "",
            "last": track.points[-1][0] if track.points else "",
            "min_lon": extreme(globe, 1, lambda a, b: a < b) if globe else "",
            "min_lat": extreme(globe, 2, lambda a, b: a < b) if globe else "",
            "max_lon": extreme(globe, 1, lambda a, b: a > b) if globe else "",
            "max_lat": extreme(globe, 2, lambda a, b: a > b) if globe else "",
            "overflow": "no",
        }
        names = lines[0].split("\t")
        got = dict(zip(names, fields))
        for key, value in want.items():
            CHECKS.check(got[key] == value, f"--info {track.name}: {key} {got[key]!r}, {value!r}")
        length = sum(haversine(a, b) for a, b in zip(globe, globe[1:]))
        CHECKS.check(re.fullmatch(r"\d+\.\d{3}", got["length_km"]) is not None
                     and abs(float(got["length_km"]) - length) <= 0.0011,
                     f"--info {track.name}: length_km {got['length_km']}, {length:.4f} expected")
        CHECKS.check(int(got["records"]) >= (int(want["last"]) if want["last"] else 0),
                     f"--info {track.name}: records {got['records']}")
        # Points at exactly 0,0: at most those whose texts are zero (0.0000001 is written
        # 0.000000 but is no point at 0,0).
        zero_texts = sum(1 for p in track.points if Decimal(p[1]) == 0 and Decimal(p[2]) == 0)
        CHECKS.check(re.fullmatch(r"\d+", got["at_0_0"]) is not None
                     and int(got["at_0_0"]) <= zero_texts,
                     f"--info {track.name}: at_0_0 {got['at_0_0']}, at most {zero_texts}")
        print(f"  info {track.name}: records {got['records']}, kept {got['kept']}, on_globe "
              f"{got['on_globe']}, length_km {got['length_km']} (here {length:.3f})")


# ---------------------------------------------------------------- main


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--trbconv", required=True)
    parser.add_argument("--tools", required=True)
    parser.add_argument("--schema", required=True)
    parser.add_argument("--kml-schema")
    parser.add_argument("--chromium")
    parser.add_argument("--sample")
    parser.add_argument("--keep")
    arguments = parser.parse_args()
    for tool in ("xmllint", "gpsbabel", "ogrinfo", "ogr2ogr", "rsvg-convert"):
        if shutil.which(tool) is None:
            raise SystemExit(f"{tool} not found")
    chromium = arguments.chromium or shutil.which("chromium") or shutil.which("chromium-browser")
    if chromium is None or not os.path.exists(chromium):
        raise SystemExit("chromium not found")
    kml_schema = arguments.kml_schema or os.path.join(
        os.path.dirname(os.path.abspath(arguments.schema)), "kml-2.2", "ogckml22.xsd")
    for path in (arguments.schema, kml_schema):
        if not os.path.isfile(path):
            raise SystemExit(f"{path}: no such schema")
    trbconv = os.path.abspath(arguments.trbconv)
    schema = os.path.abspath(arguments.schema)
    kml_schema = os.path.abspath(kml_schema)
    work = arguments.keep or tempfile.mkdtemp(prefix="trbconv-readers-")
    os.makedirs(work, exist_ok=True)
    try:
        paths = make_tracks(os.path.abspath(arguments.tools), arguments.sample, work)
        tracks = [Track(name, path, asc_points(trbconv, path)) for name, path in paths.items()]
        pictures = [Track(name, path, asc_points(trbconv, path))
                    for name, path in make_pictures(work).items()]
        for track in tracks + pictures:
            print(f"{track.name}: {len(track.points)} points kept, {len(track.globe)} on the globe")
        CHECKS.check(len(tracks[1].points) > len(tracks[1].globe), "the edge track has points "
                     "off the globe")
        CHECKS.check(len(tracks[2].points) == 1 and not tracks[3].points and not tracks[4].points,
                     "one point, none, none")
        # Each input alone, all in one output, and the pictures' groups in every format too.
        groups = [(t.name, [t]) for t in tracks] + [("several", tracks), ("far", pictures[:3]),
                                                    ("both_sides", pictures[3:])]
        for label, group in groups:
            several = len(group) > 1
            print(f"== {label}" + (f" ({', '.join(t.name for t in group)})" if several else ""))
            # The document's name: the one input's, or the output file's without extension.
            document_name = label
            for form in ("csv", "gpx", "kml", "geojson", "svg"):
                out = os.path.join(work, f"{label}.{form}")
                convert(trbconv, form, group, out)
                if not os.path.exists(out):
                    continue
                if form == "csv":
                    check_csv(out, group, several)
                elif form == "gpx":
                    check_gpx(out, group, schema, document_name)
                elif form == "kml":
                    check_kml(out, group, kml_schema, document_name, work)
                elif form == "geojson":
                    check_geojson(out, group)
                else:
                    check_svg(out, group, work, chromium)
            if label == "both_sides":
                check_own_frame(os.path.join(work, f"{label}.svg"), group)
        print("== --info")
        check_info(trbconv, tracks)
    finally:
        if not arguments.keep:
            shutil.rmtree(work, ignore_errors=True)
    print(f"readers: {CHECKS.passed} checks passed, {CHECKS.failed} failed")
    return 1 if CHECKS.failed else 0


if __name__ == "__main__":
    sys.exit(main())
