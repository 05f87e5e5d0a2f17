// Development controls of a local server started with the development switch: move the clock,
// delay replies, start maintenance, ask for an update, revoke tokens, ban an account.
#include "localserver/local_accounts.h"
#include "localserver/local_controls.h"
#include "localserver/local_database.h"
#include "localserver/local_endpoints.h"

namespace cb::local {
namespace {

EndpointResult SetControl(EndpointContext& context) {
    // The endpoints here are registered as open to anyone, so each handler checks the switch
    // itself, before it reads the body or touches the database.
    if (!context.developmentSwitch)
        return EndpointResult::Refuse("development controls are switched off", 403);
    std::string key = TextOf(context.body, "key");
    const engine::Json& value = context.body["value"];
    // An unknown key and a value that is not a number get the same refusal, and nothing is stored.
    if (!LocalControls::IsKnown(key) || !value.IsNumber()) return EndpointResult::Refuse("unknown control");
    LocalControls::SetInt(context.db, key, value.AsInt());
    return EndpointResult::Data(engine::Json::MakeObject());
}

EndpointResult RevokeToken(EndpointContext& context) {
    if (!context.developmentSwitch)
        return EndpointResult::Refuse("development controls are switched off", 403);
    // The account is the one named in the body, not the caller's own.
    LocalAccounts::RevokeTokens(context.db, TextOf(context.body, "gamerId"));
    return EndpointResult::Data(engine::Json::MakeObject());
}

EndpointResult Ban(EndpointContext& context) {
    if (!context.developmentSwitch)
        return EndpointResult::Refuse("development controls are switched off", 403);
    // An id that matches no account changes no row, and the reply is still an empty success.
    // Banning an account twice leaves it as it was.
    context.db.Prepare("UPDATE accounts SET banned = 1 WHERE gamer_id = ?")
        .Bind(1, TextOf(context.body, "gamerId"))
        .Run();
    return EndpointResult::Data(engine::Json::MakeObject());
}

// These constants register the handlers during static initialization, whether or not the switch is
// on; a server without it answers with the 403.
const EndpointRegistration kControl({"/dev/control", Access::Open, &SetControl});
const EndpointRegistration kRevoke({"/dev/revokeToken", Access::Open, &RevokeToken});
const EndpointRegistration kBan({"/dev/ban", Access::Open, &Ban});

}  // namespace
}  // namespace cb::local
