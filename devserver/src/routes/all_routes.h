#pragma once
// Every route of the stand-in, one function per resource.
#include "http/router.h"

namespace devserver {

// Under /api/v1.
void addAuthRoutes(RouteGroup& api);
void addAccountRoutes(RouteGroup& api);
void addDeviceRoutes(RouteGroup& api);
void addTaskRoutes(RouteGroup& api);
void addBreakdownRoutes(RouteGroup& api);
void addReminderRoutes(RouteGroup& api);
void addNoteRoutes(RouteGroup& api);
void addNowRoutes(RouteGroup& api);
void addCaptureRoutes(RouteGroup& api);
void addFocusRoutes(RouteGroup& api);
void addPlanRoutes(RouteGroup& api);
void addCheckinRoutes(RouteGroup& api);
void addQuietRoutes(RouteGroup& api);
void addSettingsRoutes(RouteGroup& api);
void addAgendaRoutes(RouteGroup& api);
void addChatRoutes(RouteGroup& api);
void addMemoryRoutes(RouteGroup& api);
void addUndoRoutes(RouteGroup& api);
void addCalendarRoutes(RouteGroup& api);
void addTelegramRoutes(RouteGroup& api);
// Under /api/v1/test, only with --test-controls.
void addTestControlRoutes(RouteGroup& test);
// Pages the stand-in serves itself: status, data export, the simulated
// calendar consent and messenger pages, e-mail verification.
void addPageRoutes(RouteGroup& root);

}  // namespace devserver
