// The GDAL vector driver TRB: registration, identification and open. GDAL loads the
// plugin ogr_TRB.so from its plugin directory or from GDAL_DRIVER_PATH and calls
// RegisterOGRTRB (or GDALRegisterMe); an application that links the driver calls
// GDALRegister_TRB. Each registers the driver once.
#ifndef TRB2ASC_GDAL_TRB_DRIVER_H_
#define TRB2ASC_GDAL_TRB_DRIVER_H_

#include "gdal_priv.h"

#define TRB2ASC_GDAL_EXPORT extern "C" __attribute__((visibility("default")))

// The names are GDAL's.
TRB2ASC_GDAL_EXPORT void GDALRegister_TRB();  // NOLINT(readability-identifier-naming)
TRB2ASC_GDAL_EXPORT void RegisterOGRTRB();    // NOLINT(readability-identifier-naming)
TRB2ASC_GDAL_EXPORT void GDALRegisterMe();    // NOLINT(readability-identifier-naming)

namespace trb2asc {

// TRUE for a file named *.trb in any letter case, or any regular file when the caller
// allowed TRB by name (the format has no magic number); FALSE otherwise.
int identifyTrb(GDALOpenInfo* info);

}  // namespace trb2asc

#endif  // TRB2ASC_GDAL_TRB_DRIVER_H_
