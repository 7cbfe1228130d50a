#pragma once

// The fixed operation-log texts that several parts of the client write (UTF-8). Support reads
// them in uploaded logs, and tests look for them, so they are spelt once.
namespace OperationLogTexts {

// A leftover or running core could not be looked for; the reason follows.
inline constexpr char findCoreFailed[] = "查找加速进程失败---";
// The core process is being started.
inline constexpr char startingCore[] = "打开加速进程";
// The connection is being closed.
inline constexpr char closeConnect[] = "closeConnect";

}  // namespace OperationLogTexts
