/*
 * Creates the shared converter and fills its decoder table. The first call of instance() runs the
 * constructor, which hands the record types to registerAll; after that, decodeRecord finds each
 * decoder by the record's typeName. A record nested in another needs its own entry too, because
 * convert looks it up under its own name.
 */
#include "model/account_records.h"
#include "model/base_response_entity.h"
#include "model/connect_config_records.h"
#include "model/json_convert.h"
#include "model/location_records.h"
#include "model/server_config_records.h"
#include "model/support_records.h"
#include "model/toml_config_records.h"
#include "model/user_records.h"
#include "model/work_ticket_records.h"

namespace {

// Expands to one registerRecord call per type, from left to right. Two records with the same
// typeName would share one entry, the later silently replacing the earlier.
template <typename... Records>
void registerAll(JsonConvert& convert) {
    (convert.registerRecord<Records>(), ...);
}

}  // namespace

JsonConvert& JsonConvert::instance() {
    // Constructed once, even when several threads make the first call together. The constructor
    // must not convert a record itself, as convertByName would call instance() again while this
    // static is still being initialised.
    static JsonConvert shared;
    return shared;
}

// Every record of the client, by type name.
JsonConvert::JsonConvert() {
    // A record left out of this list still compiles; converting to it then fails at run time with
    // "unimplemented", which convert logs and turns into nullopt.
    registerAll<
        // envelope and requests
        BaseResponseEntity, SignUpRequestEntity, SendEmailCodeEntity, SignInRequestEntity,
        GetTokenRequestEntity, LogoutRequestEntity, ModifyPasswordRequestEntity,
        InitPasswordRequestEntity, AddFavoriteRequestEntity, RemoveDeviceRequestEntity,
        ForgetPasswordRequestEntity, FeedbackRequestEntity,
        // account and session
        DeviceListResponseEntity, DeviceListResponseData, UserInfoResponseEntity,
        UserInfoResponseData, GetTokenResponseEntity, GetTokenResponseData, SignInV2ResponseEntity,
        SignInV2ResponseEntityData,
        // locations
        EncryptionResponseEntity, EncryptionResponseData, DropOffPointsResponseEntity,
        DropOffPointsResponseArray, DropOffPointsResponseArrayIpInfo,
        DropOffPointSpeedRequestEntity, DropOffPointSpeedResponseEntity,
        DropOffPointSpeedResponseUpstream, FavoriteLocationsResponseEntity,
        FavoriteLocationsResponseData, PickUpPointListResponseEntity, PickUpPointListResponseData,
        PickUpPointListResponseDataIpInfo,
        // server configuration and rules
        IpInfoResponseEntity, PickUpPointConfigResponseEntity, PickUpPointConfigResponseData,
        PickUpPointConfigResponseDataProxies, PickUpPointConfigResponseDataProxiesSmux,
        PickUpPointConfigResponseDataTun, PickUpPointConfigResponseDataDns,
        PickUpPointConfigResponseDataSpeedTestConfig, GroupRuleResponseEntity,
        GroupRuleResponseData,
        // the core's configuration documents
        ConnectConfigEntity, ConnectConfigProxies, ConnectConfigProxiesSmux, ConnectConfigDns,
        ConnectConfigTun, TomlConfigEntity, TomlConfigProfile, TomlConfigDns, TomlConfigTun,
        TomlConfigProxies, TomlConfigTracing,
        // support
        LogEntity, CheckVersionResponseEntity, CheckVersionResponseData,
        WorkTicketDetailsResponseEntity, WorkTicketDetailsResponseData,
        WorkTicketListResponseEntity, WorkTicketListResponseData, WorkTicketUnreadResponseEntity,
        WorkTicketUnreadResponseData>(*this);
}
