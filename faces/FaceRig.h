#pragma once
// A body's face: its parts (eyes with pupils, brows, cheeks, a mouth) and the animation of each
// expression, shared by the body in the game scene and the body buttons of the menu.
//
// The face object carries an animator whose parameter "intExpression" picks the expression;
// every expression sets every part, so any one may follow any other. The animator never moves
// the pupils: the game moves them to follow the pointer, and an expression with closed eyes
// only hides them. Parts are laid out for a body picture kDesignSide pixels wide and scaled to
// the body's picture and to where its face sits on it (Constants::arrayFacePlace).

#include "engine/draw/animator.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <array>
#include <string>
#include <string_view>

/// Builds faces and their expressions.
class FaceRig {
public:
    /// The animator parameter that picks the expression.
    static constexpr std::string_view kParameter = "intExpression";
    /// Every expression with an animation: resting faces 1 and 2 (Saturn's), normal smiles 1,
    /// 2 and 3, the cheeky wink 4, the wince 11, the laugh 12, surprise 13, Saturn's giggle 21.
    static constexpr std::array<int, 8> kExpressions{1, 2, 3, 4, 11, 12, 13, 21};
    /// The side of the body picture the parts are laid out for: the game's body.
    static constexpr float kDesignSide = 520;

    /// Adds a face named name to body, placed for that body number on a picture of side
    /// pixels: its parts, and its animator showing expression.
    /// @warning the animator keeps the face's place and scale when it is created as its rest;
    /// whatever places the face later must do so before then (see FaceFit in the game).
    static engine::SceneObject& Add(engine::SceneObject& body, engine::World& world,
                                    std::string name, int bodyNumber, float side, int expression);
    /// Puts a face where the picture of that body number has its middle, sized to a picture of
    /// side pixels; a number outside 1 to 12 gets the middle of a round body.
    static void Place(engine::SceneObject& face, int body, float side);
    /// The animation of every expression, with the face-part pictures it shows.
    static engine::AnimatorDef Expressions(engine::World& world);
};
