#pragma once
#include "zrc/shared/s.hpp"
#include "zrc/kind_b/b.hpp"
