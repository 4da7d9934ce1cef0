#include <gtest/gtest.h>

#include "messages/data_room/data_room.hpp"
#include "wire/support.hpp"

namespace dr = kelvo_data_room_api::proto::data_room;
namespace w = zrc::wire;
using wire_test::bytes;
using wire_test::expect_encoding;
using wire_test::framed;

namespace {

TEST(Permission, Encoding) {
    expect_encoding(dr::Permission{dr::DryRunPermission{}}, bytes({0x42, 0x00}));
    expect_encoding(dr::Permission{dr::ExecuteComputePermission{"n"}}, bytes({0x0a, 0x03, 0x0a, 0x01, 'n'}));
    expect_encoding(dr::Permission{dr::ExecuteComputePermission{}}, bytes({0x0a, 0x00}));
    expect_encoding(dr::Permission{dr::LeafCrudPermission{"l"}}, bytes({0x12, 0x03, 0x0a, 0x01, 'l'}));
    expect_encoding(dr::Permission{dr::RetrieveComputeResultPermission{"r"}}, bytes({0x62, 0x03, 0x0a, 0x01, 'r'}));
    expect_encoding(dr::Permission{dr::ReadAuxiliaryStatePermission{}}, bytes({0x72, 0x00}));
    expect_encoding(dr::Permission{}, {});

    // The same kind twice stays twice, in order; an unset kind is still an entry.
    dr::UserPermission user{
        .email = "a@b",
        .permissions = {dr::Permission{dr::DryRunPermission{}}, dr::Permission{dr::DryRunPermission{}}, dr::Permission{}},
        .authentication_method_id = "m",
    };
    expect_encoding(user, bytes({0x0a, 0x03, 'a', '@', 'b', 0x12, 0x02, 0x42, 0x00, 0x12, 0x02, 0x42, 0x00, 0x12, 0x00,
                                 0x1a, 0x01, 'm'}));
}

TEST(Permission, Decoding) {
    // Another kind replaces the set one.
    EXPECT_EQ(w::decode_length_delimited<dr::Permission>(framed(bytes({0x1a, 0x00, 0x42, 0x00}))),
              dr::Permission{dr::DryRunPermission{}});
    // Kinds without fields skip what they contain.
    EXPECT_EQ(w::decode_length_delimited<dr::Permission>(framed(bytes({0x42, 0x02, 0x08, 0x01}))),
              dr::Permission{dr::DryRunPermission{}});
    EXPECT_EQ(wire_test::decode_error<dr::UserPermission>(framed(bytes({0x12, 0x04, 0x0a, 0x02, 0x0a, 0x80}))),
              "failed to decode Protobuf message: ExecuteComputePermission.compute_node_id: Permission.permission: "
              "UserPermission.permissions: invalid varint");
}

TEST(AuthenticationMethod, PresenceAndMerging) {
    expect_encoding(dr::AuthenticationMethod{.personal_pki = dr::PkiPolicy{}}, bytes({0x0a, 0x00}));
    expect_encoding(dr::AuthenticationMethod{}, {});
    expect_encoding(dr::AuthenticationMethod{.zt_pki = dr::PkiPolicy{{0xff, 0xfe}}, .dav_secret = dr::DavSecretPolicy{{1}}},
                    bytes({0x12, 0x04, 0x0a, 0x02, 0xff, 0xfe, 0x1a, 0x03, 0x0a, 0x01, 0x01}));

    // A later certificate replaces the earlier one; a later occurrence without one keeps it.
    auto replaced = w::decode_length_delimited<dr::AuthenticationMethod>(
        framed(bytes({0x0a, 0x03, 0x0a, 0x01, 'a', 0x0a, 0x03, 0x0a, 0x01, 'b'})));
    EXPECT_EQ(replaced.personal_pki->root_certificate_pem, bytes("b"));
    auto kept = w::decode_length_delimited<dr::AuthenticationMethod>(framed(bytes({0x0a, 0x03, 0x0a, 0x01, 'a', 0x0a, 0x00})));
    EXPECT_EQ(kept.personal_pki->root_certificate_pem, bytes("a"));
}

TEST(Permission, Diagnostic) {
    EXPECT_EQ(w::debug(dr::Permission{dr::DryRunPermission{}}), "Permission { permission: Some(DryRunPermission(DryRunPermission)) }");
    EXPECT_EQ(w::debug(dr::Permission{}), "Permission { permission: None }");
    dr::UserPermission user{.email = "e", .permissions = {dr::Permission{dr::LeafCrudPermission{"l"}}}};
    EXPECT_EQ(w::debug(user),
              "UserPermission { email: \"e\", permissions: [Permission { permission: "
              "Some(LeafCrudPermission(LeafCrudPermission { leaf_node_id: \"l\" })) }], authentication_method_id: \"\" }");
    EXPECT_EQ(w::debug(dr::AuthenticationMethod{.personal_pki = dr::PkiPolicy{{65}}}),
              "AuthenticationMethod { personal_pki: Some(PkiPolicy { root_certificate_pem: [65] }), zt_pki: None, "
              "dav_secret: None }");
}

}  // namespace
