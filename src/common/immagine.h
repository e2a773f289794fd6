// Whether the document just saved is to get its image registered, by the installation's
// setting. No window takes the image: the callers go on whatever the answer.
#pragma once

// tipoimmagine: 1 purchase document, 2 sales document. True when the setting asks for the
// image of that kind, after the question when the setting wants one.
bool chiediimmagine();
