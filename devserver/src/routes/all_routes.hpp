#pragma once
// Every route of the stand-in, one function per resource.
#include "http/router.hpp"

namespace devserver {

// Under /api/v1.
void add_auth_routes(RouteGroup& api);
void add_account_routes(RouteGroup& api);
void add_device_routes(RouteGroup& api);
void add_task_routes(RouteGroup& api);
void add_breakdown_routes(RouteGroup& api);
void add_reminder_routes(RouteGroup& api);
void add_note_routes(RouteGroup& api);
void add_now_routes(RouteGroup& api);
void add_capture_routes(RouteGroup& api);
void add_focus_routes(RouteGroup& api);
void add_plan_routes(RouteGroup& api);
void add_checkin_routes(RouteGroup& api);
void add_quiet_routes(RouteGroup& api);
void add_settings_routes(RouteGroup& api);
void add_agenda_routes(RouteGroup& api);
void add_chat_routes(RouteGroup& api);
void add_memory_routes(RouteGroup& api);
void add_undo_routes(RouteGroup& api);
void add_calendar_routes(RouteGroup& api);
void add_telegram_routes(RouteGroup& api);
// Under /api/v1/test, only with --test-controls.
void add_test_control_routes(RouteGroup& test);
// Pages the stand-in serves itself: status, data export, the simulated
// calendar consent and messenger pages, e-mail verification.
void add_page_routes(RouteGroup& root);

}  // namespace devserver
