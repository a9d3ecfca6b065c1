// The materials library's set-up: registers its member classes with the
// scene's member factory, installs the services the scene asks of image
// maps, image files and materials, and the image-file loader behind the
// toolkit's pictures. Called once by tests and by the application's start-up;
// calling it again does no harm.
#pragma once

void setUpMaterials();
