// Whether the zip library, which the backup and the workbooks need, can be loaded: its calls
// fail alike when it is missing and when an archive is bad, and only this tells them apart.
#pragma once

bool libzipdisponibile();
