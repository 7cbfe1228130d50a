#pragma once

// Installs what the request pipeline asks of the layers above it (`NetClient::hooks`).
void installPipelineHooks();
