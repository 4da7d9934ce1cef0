#pragma once
#include <vector>
#include "b_own.hpp"
#include "../shared/s.hpp"
#include <zrc/shared/s.hpp>
#include "zrc/shared/s.hpp"
#include "json/json.hpp"
