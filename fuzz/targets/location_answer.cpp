// The decrypted text of the location answer.
#include "fuzz_target.h"

#include "network/api/drop_off_point_api.h"

NUVRO_FUZZ_TARGET(location_answer) {
    DropOffPointApi::decodeLocations(
        QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
}
