#pragma once
// Compile errors made from the errors of the JSON and wire engines and of the codecs.
#include "codec/base64.hpp"
#include "codec/hex.hpp"
#include "json/error.hpp"
#include "wire/decode_error.hpp"
#include "zrc/error/error.hpp"

namespace zrc::error {

// The reader's message and, when it has one, its position (" at line L column C").
inline CompileError from(const json::Error& e) { return CompileError(e.text()); }
inline CompileError from(const codec::HexError& e) { return CompileError(e.text()); }
inline CompileError from(const codec::Base64Error& e) { return CompileError(e.text()); }
// A message that does not decode: the text form ("failed to decode Protobuf message: ...").
inline CompileError from(const wire::DecodeError& e) { return CompileError(e.text()); }

}  // namespace zrc::error
