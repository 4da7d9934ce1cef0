#pragma once
#include "zrc/root.hpp"
#include "zrc/kind_a/a.hpp"
#include "zrc/late.hpp"
#include <sys/types.h>
#include "./../late.hpp"
