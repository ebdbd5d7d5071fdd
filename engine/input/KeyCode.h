#pragma once
// Keyboard keys by what is printed on them.

namespace engine {

enum class KeyCode {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Backspace, Tab,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  Count,  // not a key
};

// Pointer capture: none, hidden and held in the window with only motion reported, or kept
// inside the window.
enum class CursorLockMode { None, Locked, Confined };

}  // namespace engine
