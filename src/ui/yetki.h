#pragma once

// The logged-in user's administrator flag, for commands inside screens.
namespace Yetki {

// True when the user's YONETICI is "True"; otherwise shows "Yetkiniz Yok !".
bool check();

} // namespace Yetki
