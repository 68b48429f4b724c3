// The mistakes a beginner makes with GL 1.1, found from the calls and the state they
// meet: each rule is for a kind of mistake, so the same mistake is found in any
// scene. Most of them are legal GL that draws nothing, or something other than
// what the scene evidently meant; the others are the calls GL refuses, said in
// words. Each is said once for where it is made, in the set-up and in the frames.
#pragma once

#include "inspect/call.h"
#include "inspect/gl_state.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace inspect {

enum class Rule : std::uint8_t {
  BeginInsideBegin,
  EndWithoutBegin,
  NotBetweenBeginEnd,
  NotACapability,
  NotAFace,
  BadEnum,
  BadValue,
  StackOverflow,
  StackUnderflow,
  FrameEndsInsideBegin,
  StackDeeper,
  ModelviewGrows,
  DrawnInProjectionMode,
  TextureOff,
  TextureIncomplete,
  TextureSize,
  DepthNotCleared,
  NoLight,
  OneNormal,
  ColorIgnoredByLighting,
  ColorIndexes,
  BlendOff,
  CullFaceOff,
  DepthFuncOff,
  AllCulled,
  AllOutside,
  IncompletePrimitive,
  VertexOutsideBegin,
};

struct Mistake {
  Rule rule;
  Site site;         // the call at fault
  std::string call;  // that call, as it was made
  std::string text;  // what is wrong, then what to do; "@1", "@2" stand for refs
  std::vector<Site> refs;
  std::uint32_t gl_error = 0;  // the error GL raises for it; 0 for legal GL
};

class Mistakes {
 public:
  explicit Mistakes(std::function<void(const Mistake&)> report) : report_(std::move(report)) {}

  // Each call after GL has taken or refused it (state is what it left); call is
  // the call as made, refusal what Apply answered.
  void After(const Call& call, const Refusal& refusal, const GlState& state);
  // A frame begins (number >= 1) with the state as it stands, or ends at its
  // swap. Frame 0, the set-up, has no beginning of its own.
  void FrameBegins(std::int32_t number, const GlState& state);
  void FrameEnds(const Call& swap, const GlState& state);

 private:
  struct Vertex {
    Vec4 object, clip;
    Vec3 normal;
    double alpha;
  };
  // Names a mistake once for the call at fault: once for `key` (the site itself,
  // unless several calls are the same mistake's), in the set-up and in the frames.
  void Say(Rule rule, Site site, const Call& call, std::string text, std::vector<Site> refs = {},
           std::uint32_t gl_error = 0, Site key = 0);
  void SayVertexOutside();
  void Refused(const Call& call, const Refusal& refusal, const GlState& state);
  void Vertexed(const Call& call, const GlState& state);
  void Begun(const Call& call, const GlState& state);
  void Ended(const Call& call, const GlState& state);

  std::function<void(const Mistake&)> report_;
  std::int32_t frame_ = 0;
  std::set<std::tuple<Rule, Site, bool>> said_;  // rule, site, in the set-up

  // The primitive being specified, and what was given for its vertices.
  std::vector<Vertex> vertices_;
  Call begin_call_{};
  std::int32_t begun_in_frame_ = 0;
  bool normal_given_ = false, color_given_ = false, tex_coord_given_ = false;
  bool begin_refused_ = false;  // a glBegin inside it was refused: its vertices joined this one
  Call first_color_{}, first_tex_coord_{};
  bool normal_set_ = false;  // a glNormal was made, wherever it was
  Call normal_call_{};       // the last one
  Call color_call_{};        // the last glColor, Fn::Count before one

  // What the frame so far has done.
  std::size_t start_depth_[3] = {1, 1, 1};
  Mat4 start_modelview_ = IDENTITY;
  bool modelview_loaded_ = false, multiplied_ = false, stack_refused_ = false;
  int pushes_refused_ = 0;  // refused for an open glBegin: their pops are that mistake's
  Call first_multiply_{};
  bool depth_cleared_ = false, cleared_ = false;
  Call clear_call_{};  // the frame's first glClear, or its first without the depth bit
  bool drew_ = false, any_inside_ = false, any_blended_ = false, any_shown_ = false;
  bool any_culled_ = false, cull_face_on_ = false, depth_test_on_ = false;
  bool begun_ = false;
  Call first_begin_{};
  bool translucent_ = false;
  Call translucent_call_{};
  std::set<Site> deeper_pushes_;  // pushes already named as never popped
  // A vertex outside glBegin and glEnd, not named until it is known whether a glEnd
  // with no glBegin follows: then both are one mistake, a missing glBegin.
  bool vertex_outside_ = false;
  Call vertex_outside_call_{};
  // Capabilities a refused glEnable most likely meant: that they are off is that
  // mistake's, named already.
  std::set<std::uint32_t> meant_;
};

}  // namespace inspect
