# The application's hint follows the mouse messages its windows get, the real pointer's among them:
# that case needs the pointer to itself and runs alone.
velloran_test(Forms_test SOURCES ${src} LIBS ${UNIT_LIBS} ALONE "ApplicationHints.*")
