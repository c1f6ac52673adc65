// The gameplay window: the base window's behaviour. The result screen hides it
// while the result window is up and shows it again after the fade-out.
#pragma once

#include "windows/IWindow.hpp"

class Window_Gameplay : public QUOSK::WindowsManager::IWindow {};
