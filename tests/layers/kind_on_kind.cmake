cmake_minimum_required(VERSION 3.25)
# Declares a room kind that stands on another room kind through a shared layer: must fail.
include(${SOURCE}/cmake/zrc.cmake)
zrc_core_layer(shared)
zrc_room_kind(kind_a shared)
zrc_core_layer(over_a kind_a)
zrc_room_kind(kind_b over_a)
