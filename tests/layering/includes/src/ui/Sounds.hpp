#pragma once
#  include <AL/al.h>
