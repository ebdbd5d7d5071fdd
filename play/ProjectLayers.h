#pragma once
// The project's physics layer numbers and names, as the level code expects them.

namespace ProjectLayers {

inline constexpr int Giant = 8;
inline constexpr int ReceiveEnemyAttack = 9;
inline constexpr int VehicleBodyDied = 10;
inline constexpr int Road = 11;
inline constexpr int GiantBreak = 12;
inline constexpr int ItemInteractive = 13;
inline constexpr int ObstacleBrick = 14;

// Names the layers above in the current runtime's physics settings (a layer that already has
// its name is left as it is) and sets the collision matrix: fallen blocks ignore standing ones
// and each other.
void Apply();

}  // namespace ProjectLayers
