// The menu window: the base window's behaviour. Nothing in the game shows or
// hides it after its first frame; it keeps its authored state.
#pragma once

#include "windows/IWindow.hpp"

class Window_Menu : public QUOSK::WindowsManager::IWindow {};
