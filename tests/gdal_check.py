#!/usr/bin/python3
"""The TRB driver against trbconv: every edge the loader knows, read through GDAL's C API
(gdal_probe, on /vsimem/ copies), ogrinfo, ogr2ogr into GeoPackage (read back as the
SQLite database it is), GPX and GeoJSON, /vsizip/, /vsigzip/ and /vsitar/ paths,
python3-gdal and geopandas, must hold the points trbconv writes in its map formats:
the same record numbers and the same six-decimal values, and the same warnings.
Run by ctest (gdal preset) with GDAL_DRIVER_PATH set to the built plugin."""
import argparse
import gzip
import io
import json
import math
import os
import re
import sqlite3
import struct
import subprocess
import sys
import tarfile
import tempfile
import zipfile

failures = []


def fail(where, what):
    failures.append(f"{where}: {what}")
    print(f"FAIL {where}: {what}", file=sys.stderr)


def trb(count, records=(), data_tail=b""):
    """A track-tail file: header, count, 48-byte records (latitude, longitude, filler)."""
    body = b"".join(struct.pack("<dd", lat, lon) + bytes(range(32)) for lat, lon in records)
    return b"h" * 200 + struct.pack("<i", count) + body + data_tail


def edge_files(directory, edge_track):
    """Every edge the loader and the walk know, as files named after what they hold."""
    full = [(47.0 + i * 1e-4, 8.0 + i * 1e-4) for i in range(1365)]
    nan, inf = float("nan"), float("inf")
    files = {
        "empty.trb": b"",
        "short.trb": b"h" * 100,
        "header_only.trb": trb(5),
        "no_whole_record.trb": trb(3, data_tail=b"\x01" * 10),
        "count_zero.trb": trb(0, [(1.5, 2.5), (3.5, 4.5), (5.5, 6.5)]),
        "one_point.trb": trb(1, [(47.5, 8.25)]),
        "two_points.trb": trb(1, [(47.5, 8.25), (47.6, 8.35)]),
        "negative_count.trb": trb(-7, [(10.0, 20.0), (11.0, 21.0)]),
        "huge_count.trb": trb(2**31 - 1, [(10.0 + i, 20.0 + i) for i in range(12)]),
        "nan_inf.trb": trb(8, [(nan, 1.0), (1.0, nan), (inf, 1.0), (1.0, -inf), (360.0, 1.0),
                               (1.0, -360.0), (1.0, 360.0), (-360.0, 1.0), (2.0, 3.0)]),
        "off_globe.trb": trb(9, [(91.0, 1.0), (1.0, 181.0), (1.0, 180.0), (1.0, -180.0),
                                 (90.0000004, 1.0), (90.0000005, 1.0), (-90.0, -179.9999995),
                                 (-0.0, -0.0), (-0.0000001, 0.0000001), (12.0078125, -176.7796825)]),
        "exact_capacity.trb": trb(2000, full) + b"\x07" * (65535 - 1365 * 48),
        "overflow.trb": trb(2000, full) + b"\x07" * (65535 - 1365 * 48 + 1),
        "far_overflow.trb": trb(2000, full) + b"\x07" * 100000,
        "Upper.TRB": trb(2, [(1.0, 2.0), (3.0, 4.0), (5.0, 6.0)]),
    }
    paths = []
    for name, data in files.items():
        path = os.path.join(directory, name)
        with open(path, "wb") as out:
            out.write(data)
        paths.append(path)
    edge = os.path.join(directory, "edge.trb")
    subprocess.run([edge_track, edge], check=True)
    paths.append(edge)
    return paths


def trbconv_points(trbconv, path):
    """trbconv's GPX points [(record, lon text, lat text)], its warnings and track name."""
    run = subprocess.run([trbconv, "-f", "gpx", path], capture_output=True, text=True)
    if run.returncode != 0:
        raise RuntimeError(f"trbconv failed on {path}: {run.stderr}")
    points = [(int(r), lon, lat) for lat, lon, r in
              re.findall(r'<trkpt lat="([^"]*)" lon="([^"]*)"><name>(\d+)</name>', run.stdout)]
    prefix = f"trbconv: {path}: "
    warnings = [line[len(prefix):] for line in run.stderr.splitlines() if line.startswith(prefix)]
    name = re.search(r"<trk>\n<name>([^<]*)</name>", run.stdout).group(1)
    return points, warnings, name


def trbconv_length(trbconv, path):
    run = subprocess.run([trbconv, "--info", path], capture_output=True, text=True, check=True)
    return run.stdout.splitlines()[1].split("\t")[10]


def same_lon(gdal_text, trbconv_text):
    """GPX writes 180.000000 as -180.000000 (the schema stops short of 180)."""
    return gdal_text == trbconv_text or (gdal_text == "180.000000" and trbconv_text == "-180.000000")


def same_lon_value(value, trbconv_text):
    return value == float(trbconv_text) or (value == 180.0 and trbconv_text == "-180.000000")


def probe_all(probe, paths):
    """gdal_probe points: {file name: {"warnings", "track", "points", "opened"}}."""
    run = subprocess.run([probe, "points"] + paths, capture_output=True, text=True)
    if run.returncode != 0:
        fail("gdal_probe", run.stderr.strip())
    result, current = {}, None
    for line in run.stdout.splitlines():
        kind, _, rest = line.partition(" ")
        if kind == "file":
            current = result.setdefault(rest, {"warnings": [], "points": [], "track": None, "opened": True})
        elif kind == "warning":
            current["warnings"].append(rest.split(": ", 1)[1])
        elif kind == "error" or line == "not opened":
            current["opened"] = False
        elif kind == "track":
            current["track"] = rest.split("\t")
        elif kind == "point":
            record, lon, lat = rest.split("\t")
            current["points"].append((int(record), lon, lat))
    return result


def check_c_api(args, paths):
    probed = probe_all(args.probe, paths)
    for path in paths:
        name = os.path.basename(path)
        seen = probed.get(name)
        if seen is None or not seen["opened"]:
            fail(name, "not opened through the C API")
            continue
        points, warnings, track_name = trbconv_points(args.trbconv, path)
        if len(seen["points"]) != len(points):
            fail(name, f"{len(seen['points'])} points through GDAL, {len(points)} in trbconv's GPX")
        for (record, lon, lat), (t_record, t_lon, t_lat) in zip(seen["points"], points):
            if record != t_record or lat != t_lat or not same_lon(lon, t_lon):
                fail(name, f"point {record} {lon} {lat} against trbconv's {t_record} {t_lon} {t_lat}")
                break
        if seen["warnings"] != warnings:
            fail(name, f"warnings {seen['warnings']} against trbconv's {warnings}")
        t_name, count, first, last, length, geometry = seen["track"]
        expected_geometry = "LINESTRING" if len(points) >= 2 else "none"
        expected = [track_name, str(len(points)), str(points[0][0]) if points else "",
                    str(points[-1][0]) if points else "", expected_geometry]
        if [t_name, count, first, last, geometry] != expected:
            fail(name, f"track {seen['track']} against {expected}")
        if float(length) != float(trbconv_length(args.trbconv, path)):
            fail(name, f"length {length} against trbconv --info's {trbconv_length(args.trbconv, path)}")
    print(f"C API: {len(paths)} edge files, points and warnings as trbconv's")


def gdal_run(command, **kwargs):
    run = subprocess.run(command, capture_output=True, text=True, **kwargs)
    if run.returncode != 0:
        fail(" ".join(command), run.stderr.strip())
    return run


def gpkg_points(blob):
    """(x, y) of a GeoPackage point geometry: the GP header, its envelope, then WKB."""
    if blob[:2] != b"GP":
        raise ValueError("not a GeoPackage geometry")
    flags = blob[3]
    envelope = {0: 0, 1: 32, 2: 48, 3: 48, 4: 64}[(flags >> 1) & 7]
    wkb = blob[8 + envelope:]
    order = "<" if wkb[0] == 1 else ">"
    kind = struct.unpack(order + "I", wkb[1:5])[0]
    if kind != 1:
        raise ValueError(f"WKB type {kind}, not a point")
    return struct.unpack(order + "dd", wkb[5:21])


def check_outputs(args, paths, work):
    """ogrinfo, ogr2ogr into GeoPackage, GPX and GeoJSON, point by point with trbconv."""
    for path in paths:
        name = os.path.basename(path)
        points, _, track_name = trbconv_points(args.trbconv, path)
        info = gdal_run(["ogrinfo", "-ro", "-so", path, "track_points"]).stdout
        if f"Feature Count: {len(points)}" not in info or "using driver `TRB'" not in info:
            fail(name, "ogrinfo does not show the points")
        stem = os.path.join(work, name)
        # GeoPackage: a real SQLite database, read back with Python's sqlite3.
        gdal_run(["ogr2ogr", "-f", "GPKG", stem + ".gpkg", path])
        with sqlite3.connect(stem + ".gpkg") as db:
            tables = {row[0] for row in db.execute("SELECT table_name FROM gpkg_contents")}
            if tables != {"tracks", "track_points"}:
                fail(name, f"GeoPackage tables {tables}")
                continue
            # ogr2ogr numbers the rows anew (no -preserve_fid): the record field tells.
            rows = db.execute("SELECT fid, record, geom FROM track_points ORDER BY fid").fetchall()
            got = [(fid, record) + gpkg_points(geom) for fid, record, geom in rows]
            track = db.execute("SELECT name, points FROM tracks").fetchall()
        if track != [(track_name, len(points))]:
            fail(name, f"GeoPackage track {track}")
        if len(got) != len(points) or any(
                record != r or y != float(lat) or not same_lon_value(x, lon)
                for (fid, record, x, y), (r, lon, lat) in zip(got, points)):
            fail(name, f"GeoPackage points differ from trbconv's: {got[:3]} {points[:3]}")
        # GPX, as a user would write it: the whole file. GDAL's GPX writer takes the
        # track_points layer for GPX track points (a trk of trkpt named by record, as in
        # trbconv's GPX) and the tracks layer for a route of the same points.
        gdal_run(["ogr2ogr", "-f", "GPX", stem + ".gpx", path])
        with open(stem + ".gpx") as gpx:
            text = gpx.read()
        trkpts = re.findall(r'<trkpt lat="([^"]*)" lon="([^"]*)">\s*<name>(\d+)</name>', text)
        rtepts = re.findall(r'<rtept lat="([^"]*)" lon="([^"]*)"', text)
        if len(trkpts) != len(points) or any(
                int(r) != t_r or float(lat) != float(t_lat) or not same_lon_value(float(lon), t_lon)
                for (lat, lon, r), (t_r, t_lon, t_lat) in zip(trkpts, points)):
            fail(name, "GPX track points from ogr2ogr differ from trbconv's")
        expected_route = points if len(points) >= 2 else []
        if len(rtepts) != len(expected_route) or any(
                float(lat) != float(t_lat) or not same_lon_value(float(lon), t_lon)
                for (lat, lon), (_, t_lon, t_lat) in zip(rtepts, expected_route)):
            fail(name, "the GPX route from ogr2ogr differs from trbconv's points")
        # GeoJSON.
        gdal_run(["ogr2ogr", "-f", "GeoJSON", stem + ".geojson", path, "track_points"])
        with open(stem + ".geojson") as geojson:
            features = json.load(geojson)["features"]
        if len(features) != len(points) or any(
                f["properties"]["record"] != r or f["geometry"]["coordinates"][1] != float(lat)
                or not same_lon_value(f["geometry"]["coordinates"][0], lon)
                for f, (r, lon, lat) in zip(features, points)):
            fail(name, "GeoJSON from ogr2ogr differs from trbconv's")
    print(f"ogrinfo and ogr2ogr to GPKG, GPX, GeoJSON: {len(paths)} files as trbconv's")


def ogr_points(ogr, path, layer="track_points"):
    dataset = ogr.Open(path)
    if dataset is None:
        return None
    result = []
    for feature in dataset.GetLayerByName(layer):
        geometry = feature.GetGeometryRef()
        result.append((feature.GetFID(), feature.GetField("record"), geometry.GetX(), geometry.GetY()))
    return result


def check_python(args, sample, edge, work):
    from osgeo import gdal, ogr
    gdal.UseExceptions()
    points, _, _ = trbconv_points(args.trbconv, sample)
    expected = [(r, r, float(lon), float(lat)) for r, lon, lat in points]
    if ogr_points(ogr, sample) != expected:
        fail("python3-gdal", "the sample's points differ from trbconv's")
    # Virtual files: zip, gzip, tar, and the sample's bytes in memory.
    with open(sample, "rb") as source:
        data = source.read()
    with zipfile.ZipFile(os.path.join(work, "tracks.zip"), "w") as archive:
        archive.write(sample, "inner/ceTrackTail.trb")
        archive.write(edge, "edge.trb")
    with gzip.open(os.path.join(work, "ceTrackTail.trb.gz"), "wb") as compressed:
        compressed.write(data)
    with tarfile.open(os.path.join(work, "tracks.tar"), "w") as archive:
        archive.add(sample, "ceTrackTail.trb")
    gdal.FileFromMemBuffer("/vsimem/memory.trb", data)
    for path in (f"/vsizip/{work}/tracks.zip/inner/ceTrackTail.trb", f"/vsigzip/{work}/ceTrackTail.trb.gz",
                 f"/vsitar/{work}/tracks.tar/ceTrackTail.trb", "/vsimem/memory.trb"):
        if ogr_points(ogr, path) != expected:
            fail(path, "points differ from trbconv's")
    info = gdal_run(["ogrinfo", "-ro", "-al", "-q", f"/vsizip/{work}/tracks.zip/edge.trb"]).stdout
    edge_points, _, _ = trbconv_points(args.trbconv, edge)
    if info.count("OGRFeature(track_points)") != len(edge_points) or "name (String) = edge" not in info:
        fail("ogrinfo /vsizip/", "the zipped edge track is not read whole")
    gdal.Unlink("/vsimem/memory.trb")
    # /vsicurl/ from a local HTTP server (range requests are not needed: GDAL falls back).
    import functools
    import http.server
    import threading
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=os.path.dirname(sample))
    handler.log_message = lambda *args: None
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        url = f"/vsicurl/http://127.0.0.1:{server.server_address[1]}/{os.path.basename(sample)}"
        if ogr_points(ogr, url) != expected:
            fail(url, "points differ from trbconv's")
    finally:
        server.shutdown()
    # The tracks layer's line holds the same points.
    dataset = ogr.Open(sample)
    track = dataset.GetLayerByName("tracks").GetNextFeature()
    line = track.GetGeometryRef()
    if [line.GetPoint_2D(i) for i in range(line.GetPointCount())] != [(x, y) for _, _, x, y in expected]:
        fail("python3-gdal", "the tracks layer's line differs from the points")
    # Update refused with an error, not a crash.
    try:
        gdal.OpenEx(sample, gdal.OF_VECTOR | gdal.OF_UPDATE, allowed_drivers=["TRB"])
        fail("python3-gdal", "an update open was not refused")
    except RuntimeError as error:
        if "cannot update" not in str(error):
            fail("python3-gdal", f"update refused unclearly: {error}")
    print("python3-gdal: the sample through plain, /vsizip/, /vsigzip/, /vsitar/, /vsimem/ and /vsicurl/ paths")


def check_geopandas(args, sample):
    import fiona
    import geopandas
    fiona.supported_drivers["TRB"] = "r"
    points, _, _ = trbconv_points(args.trbconv, sample)
    frame = geopandas.read_file(sample, layer="track_points")
    got = [(int(record), geometry.x, geometry.y) for record, geometry in zip(frame["record"], frame.geometry)]
    if got != [(r, float(lon), float(lat)) for r, lon, lat in points]:
        fail("geopandas", "the sample's points differ from trbconv's")
    if frame.crs is None or frame.crs.to_epsg() != 4326:
        fail("geopandas", f"CRS {frame.crs}")
    tracks = geopandas.read_file(sample, layer="tracks")
    if list(tracks["name"]) != ["ceTrackTail"] or list(tracks["points"]) != [len(points)]:
        fail("geopandas", "the tracks layer")
    print(f"geopandas {geopandas.__version__} (fiona {fiona.__version__}): {len(frame)} points as trbconv's")


def main():
    parser = argparse.ArgumentParser()
    for option in ("--probe", "--trbconv", "--edge-track", "--plugins", "--source"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    os.environ["GDAL_DRIVER_PATH"] = args.plugins
    sample = os.path.join(args.source, "examples", "ceTrackTail.trb")
    with tempfile.TemporaryDirectory() as work:
        paths = edge_files(work, args.edge_track) + [sample]
        check_c_api(args, paths)
        threads = gdal_run([args.probe, "threads", "4"] + paths)
        print(threads.stdout.strip())
        out = os.path.join(work, "out")
        os.mkdir(out)
        check_outputs(args, paths, out)
        check_python(args, sample, os.path.join(work, "edge.trb"), work)
        check_geopandas(args, sample)
    if failures:
        print(f"{len(failures)} failures", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
