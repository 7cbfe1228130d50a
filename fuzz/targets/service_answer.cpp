// An answer of the service, decoded as each record the client reads from the service and
// encoded back, as the pipeline and the operation log do.
#include "fuzz_target.h"

#include "base/json_text.h"
#include "model/account_records.h"
#include "model/base_response_entity.h"
#include "model/location_records.h"
#include "model/server_config_records.h"
#include "model/support_records.h"
#include "model/user_records.h"
#include "model/work_ticket_records.h"

namespace {

template <typename... Records>
void decodeAsEach(const Json& answer) {
    (Records::fromJson(answer).toJson().dump(), ...);
}

}  // namespace

NUVRO_FUZZ_TARGET(service_answer) {
    const Json answer = parseJsonText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (answer.is_discarded()) {
        return;
    }
    decodeAsEach<BaseResponseEntity, DeviceListResponseEntity, UserInfoResponseEntity,
                 GetTokenResponseEntity, SignInV2ResponseEntity, EncryptionResponseEntity,
                 DropOffPointsResponseEntity, DropOffPointSpeedResponseEntity,
                 FavoriteLocationsResponseEntity, PickUpPointListResponseEntity,
                 IpInfoResponseEntity, PickUpPointConfigResponseEntity, GroupRuleResponseEntity,
                 CheckVersionResponseEntity, WorkTicketDetailsResponseEntity,
                 WorkTicketListResponseEntity, WorkTicketUnreadResponseEntity>(answer);
}
