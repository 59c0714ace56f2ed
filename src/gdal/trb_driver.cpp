/*
 * Registers the TRB vector driver with GDAL's driver manager and gives it identify and open
 * callbacks. identifyTrb judges a file by its name, since the format has no magic number. openTrb
 * checks the request again, refuses update access, and reads the whole file into a TrbDataset.
 * Errors reach GDAL's error handler rather than escaping as C++ exceptions.
 */
#include "gdal/trb_driver.h"

#include <new>

#include "cpl_string.h"
#include "gdal/trb_content.h"
#include "gdal/trb_dataset.h"

namespace trb2asc {

namespace {

// The list is null-terminated, and a null list means the caller named no driver. EQUAL compares
// without regard to letter case, so "trb" matches too.
bool namedAmongAllowed(const char* const* allowed) {
  for (; allowed != nullptr && *allowed != nullptr; ++allowed) {
    if (EQUAL(*allowed, "TRB")) {
      return true;
    }
  }
  return false;
}

GDALDataset* openTrb(GDALOpenInfo* info) {
  // GDAL may call open without calling identify first, so identify runs again here. A request
  // without GDAL_OF_VECTOR gets null because the driver has no raster side.
  if (identifyTrb(info) == FALSE || (info->nOpenFlags & GDAL_OF_VECTOR) == 0) {
    return nullptr;
  }
  if (info->eAccess == GA_Update) {
    CPLError(CE_Failure, CPLE_NotSupported,
             "TRB: %s: the driver reads track-tail files only; it cannot update them",
             shownPath(info->pszFilename).c_str());
    return nullptr;
  }
  // No exception may leave the driver into GDAL's C callers.
  try {
    return TrbDataset::open(info->pszFilename);
  } catch (const std::bad_alloc&) {
    CPLError(CE_Failure, CPLE_OutOfMemory, "%s: out of memory",
             shownPath(info->pszFilename).c_str());
    return nullptr;
  }
}

}  // namespace

int identifyTrb(GDALOpenInfo* info) {
  // GDAL sets fpL when it could open the path and bStatOK when it could stat it; with neither,
  // there is nothing to read.
  if (info->bIsDirectory != FALSE || (info->fpL == nullptr && info->bStatOK == FALSE)) {
    return FALSE;
  }
  const char* path = info->pszFilename;
  // /vsigzip/ reads a.trb.gz as the a.trb it holds.
  const bool gzipped = STARTS_WITH_CI(path, "/vsigzip/") && EQUAL(CPLGetExtension(path), "gz");
  if (EQUAL(CPLGetExtension(gzipped ? CPLGetBasename(path) : path), "trb")) {
    return TRUE;
  }
  // A file with any other name is taken only when the caller named TRB among its allowed drivers
  // and GDAL could open the file.
  return namedAmongAllowed(info->papszAllowedDrivers) && info->fpL != nullptr ? TRUE : FALSE;
}

}  // namespace trb2asc

void GDALRegister_TRB() {
  // The GDAL the plugin was built against must match the one that loads it; on a mismatch nothing
  // is registered.
  if (GDAL_CHECK_VERSION("TRB driver") == FALSE) {
    return;
  }
  // Each of the three entry points lands here, so later calls leave the first registration as it
  // is.
  if (GDALGetDriverByName("TRB") != nullptr) {
    return;
  }
  auto* driver = new GDALDriver();
  driver->SetDescription("TRB");
  driver->SetMetadataItem(GDAL_DCAP_VECTOR, "YES");
  driver->SetMetadataItem(GDAL_DCAP_OPEN, "YES");
  // Declared because every read goes through GDAL's VSI file functions.
  driver->SetMetadataItem(GDAL_DCAP_VIRTUALIO, "YES");
  driver->SetMetadataItem(GDAL_DCAP_MULTIPLE_VECTOR_LAYERS, "YES");
  driver->SetMetadataItem(GDAL_DMD_LONGNAME, "Track-tail recorded track (trb2asc)");
  driver->SetMetadataItem(GDAL_DMD_EXTENSION, "trb");
  driver->SetMetadataItem(GDAL_DMD_EXTENSIONS, "trb");
  driver->SetMetadataItem(GDAL_DMD_HELPTOPIC, "docs/gdal_driver.md");
  driver->SetMetadataItem(GDAL_DMD_OPENOPTIONLIST, "<OpenOptionList/>");
  driver->SetMetadataItem(GDAL_DMD_SUPPORTED_SQL_DIALECTS, "OGRSQL SQLITE");
  driver->SetMetadataItem("DMD_VERSION", TRB2ASC_VERSION);
  driver->pfnIdentify = trb2asc::identifyTrb;
  driver->pfnOpen = trb2asc::openTrb;
  GetGDALDriverManager()->RegisterDriver(driver);
}

void RegisterOGRTRB() {
  GDALRegister_TRB();
}

void GDALRegisterMe() {
  GDALRegister_TRB();
}
