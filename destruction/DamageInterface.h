#pragma once
// What anything that deals damage (a car's damage trigger, a TNT crate) finds on a collider.

namespace Quillmoor::Global {

class DamageInterface {
 public:
  virtual ~DamageInterface() = default;
  virtual void ReceiveDamage(float damage) = 0;
  virtual void ProcessDamage() = 0;
};

}  // namespace Quillmoor::Global
