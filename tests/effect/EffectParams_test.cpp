// The parameters the plug-in declares, for each host version and host code,
// against a golden table: host projects keep values by these definitions.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/effect/EffectHostTestSupport.h"

namespace effecttest {
namespace {

// Builds one golden-table line: a head shared by all parameter types, then a tail chosen by type
// that reads only the union member belonging to it. `label` is used for check boxes alone.
std::string describe(const PF_ParamDef& def, const std::string& label) {
  char line[512];
  int n = std::snprintf(line, sizeof line, "%d type %d \"%s\" flags 0x%x ui 0x%x", int(def.id), int(def.param_type),
                        def.name, unsigned(def.flags), unsigned(def.ui_flags));
  // The head is copied out here because the switch writes its tail into the same buffer.
  std::string text(line, size_t(n));
  switch (def.param_type) {
    case PF_Param_CHECKBOX:
      std::snprintf(line, sizeof line, " label \"%s\" default %d", label.c_str(), int(def.u.bd.dephault));
      break;
    case PF_Param_NO_DATA:
      std::snprintf(line, sizeof line, " size %dx%d value %d", def.ui_width, def.ui_height, def.u.arb_d.id);
      break;
    case PF_Param_LAYER: std::snprintf(line, sizeof line, " default %d", int(def.u.ld.dephault)); break;
    case PF_Param_FLOAT_SLIDER:
      std::snprintf(line, sizeof line, " valid %g..%g slider %g..%g default %g precision %d tolerance %g",
                    def.u.fs_d.valid_min, def.u.fs_d.valid_max, def.u.fs_d.slider_min, def.u.fs_d.slider_max,
                    def.u.fs_d.dephault, def.u.fs_d.precision, def.u.fs_d.curve_tolerance);
      break;
    case PF_Param_FIX_SLIDER:
      std::snprintf(line, sizeof line, " valid %d..%d slider %d..%d default %d precision %d", def.u.fd.valid_min,
                    def.u.fd.valid_max, def.u.fd.slider_min, def.u.fd.slider_max, def.u.fd.dephault,
                    def.u.fd.precision);
      break;
    // Without emptying the buffer, a type with no tail would have its head appended a second time.
    default: line[0] = 0; break;
  }
  return text + line + "\n";
}

using EffectParamsTest = EffectHostTest;

// Starts the host again for each of the 25 version and host pairs and joins the results into one
// text, so a single comparison covers them all. A changed declaration shows up under the heading
// of its pair.
TEST_F(EffectParamsTest, DefinitionsMatchTheGoldenTable) {
  // Minor numbers count as integers, so 12.10 comes after 12.9; the two sit on either side of the
  // step at which the dynamic flags query begins to be answered.
  const PF_SpecVersion versions[] = {{12, 1}, {12, 2}, {12, 9}, {12, 10}, {12, 12}};
  const char* hosts[] = {"FXTC", "PrMr", "MOTN", "KeyG", "XXXX"};
  std::string table;
  for (const PF_SpecVersion& v : versions) {
    for (const char* code : hosts) {
      host.version = v;
      // Packs the code with its first character in the top byte: "FXTC" becomes 0x46585443. The
      // unsigned casts keep the top shift out of the sign bit of an int.
      host.applId = A_long((uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16) |
                           (uint32_t(uint8_t(code[2])) << 8) | uint32_t(uint8_t(code[3])));
      ASSERT_EQ(host.start(), PF_Err_NONE) << host.out.return_msg;
      table += "# " + std::to_string(v.major) + "." + std::to_string(v.minor) + " " + code + " num_params " +
               std::to_string(host.out.num_params) + " custom ui events " + std::to_string(host.customUI.events) + "\n";
      // Labels are stored for check boxes only, so this index advances only on them and not with
      // the definitions. `at` throws if there are fewer labels than check boxes.
      size_t label = 0;
      for (const PF_ParamDef& def : host.definitions)
        table += describe(def, def.param_type == PF_Param_CHECKBOX ? host.labels.at(label++) : "");
    }
  }
  const std::string path = std::string(HALVOREN_FIXTURES) + "/effect/parameters.txt";
  // When regenerating, the temporary stream closes at the end of this statement, so the read below
  // sees the new table and the comparison passes. Otherwise a missing file reads as empty and
  // fails.
  if (std::getenv("HALVOREN_REGENERATE_FIXTURES")) std::ofstream(path, std::ios::binary) << table;
  std::ifstream in(path, std::ios::binary);
  std::stringstream golden;
  golden << in.rdbuf();
  EXPECT_EQ(table, golden.str());
}

TEST_F(EffectParamsTest, AFailingDeclarationEndsTheSetUpWithItsCode) {
  struct Case {
    const char* failing;
    PF_Err answer;
    size_t declared;
  };
  // A refused first `add_param` leaves nothing declared, while a refused `register_ui` comes after
  // all 28 parameters have been added.
  const Case cases[] = {{"add_param", PF_Err_BAD_CALLBACK_PARAM, 0}, {"register_ui", PF_Err_BAD_CALLBACK_PARAM, 28}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    host.failing = {c.failing};
    // The start in `SetUp` has already filled these lists; the counts below hold only if they
    // begin empty.
    host.definitions.clear();
    host.labels.clear();
    EXPECT_EQ(host.send(PF_Cmd_PARAMS_SETUP), c.answer);
    EXPECT_EQ(host.definitions.size(), c.declared);
  }
}

TEST_F(EffectParamsTest, DynamicFlagsFollowTheCheckBoxes) {
  struct Case {
    bool camera, lights;
    A_long flags;
  };
  // The camera box contributes 2 and the lights box 4, so both together give 6.
  const Case cases[] = {{false, false, 0}, {true, false, 2}, {false, true, 4}, {true, true, 6}};
  EffectHost::Instance& subject = instance();
  for (const Case& c : cases) {
    host.setCheckBox(subject, 2, c.camera);
    host.setCheckBox(subject, 3, c.lights);
    // The counters run on across calls, so each case compares differences: both boxes are checked
    // out even when off, and each checkout is matched by a checkin.
    const int checkouts = host.checkouts, checkins = host.checkins;
    EXPECT_EQ(host.send(PF_Cmd_QUERY_DYNAMIC_FLAGS, &subject), PF_Err_NONE);
    EXPECT_EQ(host.out.out_flags2, c.flags);
    EXPECT_EQ(host.checkouts - checkouts, 2);
    EXPECT_EQ(host.checkins - checkins, 2);
  }
  // On other hosts parameter 3 is "Use Draft Rendering": it never reports lights.
  for (const char* other : {"PrMr", "KeyG", "XXXX"}) {
    // The braces spell out the five characters of a literal such as "FXTC", terminator included.
    host.applId = PF_FourCC({other[0], other[1], other[2], other[3], 0});
    host.setCheckBox(subject, 2, true);
    host.setCheckBox(subject, 3, true);
    const int checkouts = host.checkouts;
    EXPECT_EQ(host.send(PF_Cmd_QUERY_DYNAMIC_FLAGS, &subject), PF_Err_NONE) << other;
    EXPECT_EQ(host.out.out_flags2, 2) << other;
    // A single checkout shows that parameter 3 is not even read here, rather than read and
    // ignored.
    EXPECT_EQ(host.checkouts - checkouts, 1) << other;
  }
  host.applId = PF_FourCC("FXTC");
  // Below 12.10 the query is not answered.
  host.version = {12, 9};
  // Both boxes are ticked at this point, which gave 6 above, so the 0 comes from the version
  // alone.
  host.setCheckBox(subject, 2, true);
  EXPECT_EQ(host.send(PF_Cmd_QUERY_DYNAMIC_FLAGS, &subject), PF_Err_NONE);
  EXPECT_EQ(host.out.out_flags2, 0);
}

TEST_F(EffectParamsTest, GlobalSetUpFlagsAndName) {
  EXPECT_EQ(host.send(PF_Cmd_GLOBAL_SETUP), PF_Err_NONE);
  EXPECT_EQ(host.out.my_version, 0x100000u);
  EXPECT_EQ(host.out.out_flags, 0x04088435);
  // 7 includes the bits 2 and 4 that the dynamic query reports; under 12.9 the whole field is 0.
  EXPECT_EQ(host.out.out_flags2, 7);
  host.version = {12, 9};
  EXPECT_EQ(host.send(PF_Cmd_GLOBAL_SETUP), PF_Err_NONE);
  EXPECT_EQ(host.out.out_flags2, 0);
  EXPECT_EQ(host.send(PF_Cmd_ABOUT), PF_Err_NONE);
  // Searching backwards from position 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(std::string(host.out.return_msg).rfind("The Halvoren Kinemastral", 0), 0u);
  EXPECT_EQ(std::string(host.out.return_msg).find("Plug-in Name"), std::string::npos);
}

}  // namespace
}  // namespace effecttest
