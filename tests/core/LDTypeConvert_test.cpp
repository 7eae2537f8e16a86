/*
 * Checks the conversion between dice numbers and LDType, and the helpers that turn enum members
 * into text and back. The enum names matter because the profile stores such texts, so their
 * spelling is tested exactly as it stands, FISRT_END included.
 */
#include "core/LDTypeConvert.h"

#include <gtest/gtest.h>

#include "core/EnumNames.h"

namespace {

using namespace TARN::LUDO;

TEST(LDTypeConvert, FacesRoundTripAndEverythingElseIsUnknown) {
    const LDType faces[] = {LDType::_ONE,  LDType::_TWO,  LDType::_THREE,
                            LDType::_FOUR, LDType::_FIVE, LDType::_SIX};
    for (int face = 1; face <= 6; ++face) {
        EXPECT_EQ(LDTypeConvert::ConvertToType(face), faces[face - 1]);
        EXPECT_EQ(LDTypeConvert::ConvertFromType(faces[face - 1]), face);
    }
    // Numbers outside 1 to 6 give Unknown, both next to the range and far from it.
    for (int outside : {0, 7, -1, 64})
        EXPECT_EQ(LDTypeConvert::ConvertToType(outside), LDType::Unknown);
    EXPECT_EQ(LDTypeConvert::ConvertFromType(LDType::Unknown), -1);
    EXPECT_EQ(LDTypeConvert::ConvertFromType(static_cast<LDType>(6)), -1);  // two faces at once
}

TEST(EnumNames, MembersAreWrittenAndReadByTheirExactNames) {
    EXPECT_EQ(EnumName(LDTurnEnum::UNKNOW), "UNKNOW");
    EXPECT_EQ(EnumName(LDEndChessEnum::FISRT_END), "FISRT_END");
    EXPECT_EQ(EnumName(LDEnumProbability::SECONDS::FIT_SECONDS), "FIT_SECONDS");
    EXPECT_EQ(EnumName(TEXT_REMOVE::RESTORE), "RESTORE");
    EXPECT_EQ(ParseEnum<LDColorTableEnum>("PURPLE"), LDColorTableEnum::PURPLE);
    EXPECT_EQ(ParseEnum<LDEnumDayBonus>("CAN_NOT_RECEIVE"), LDEnumDayBonus::CAN_NOT_RECEIVE);
    // Matching is case-sensitive: ParseEnum reports a failure as nullopt, while ParseEnumOrFirst
    // falls back to the first member, here RED.
    EXPECT_EQ(ParseEnum<LDColorTableEnum>("red"), std::nullopt);
    EXPECT_EQ(ParseEnumOrFirst<LDColorTableEnum>("null"), LDColorTableEnum::RED);
    EXPECT_EQ(EnumName(static_cast<LDRuleEnum>(7)), "");
}

}  // namespace
