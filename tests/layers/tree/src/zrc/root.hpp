#pragma once
#include "zrc/shared/s.hpp"
