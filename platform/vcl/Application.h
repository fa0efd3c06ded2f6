#pragma once
namespace vcl {
void ProcessMessages();
}
