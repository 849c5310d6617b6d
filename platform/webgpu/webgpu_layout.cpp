// Compile-time proof that our declarations in webgpu.h match the structs compiled into
// libwebgpu_wrapper.so: sizes and offsets as read from the library's debug information.
#include "platform/webgpu/webgpu.h"

#include <cstddef>

namespace {

// These three enum types take 4 bytes each, so such a field placed after an 8-byte member leaves a
// 4-byte gap before the next 8-byte member; the offsets below repeat that pattern many times.
static_assert(sizeof(WGPUTextureFormat) == 4 && sizeof(WGPUSType) == 4 && sizeof(WGPUBackendType) == 4);
// WGPUBool is 4 bytes rather than 1, and WGPUFlags is 8, so usage and visibility masks sit on
// 8-byte boundaries; if either width changed, many of the offsets below would shift and the build
// would stop here.
static_assert(sizeof(WGPUBool) == 4 && sizeof(WGPUFlags) == 8);

// 32 is the 8-byte nextInChain plus capabilities embedded by value at 8, which is the 24-byte
// WGPUInstanceCapabilities asserted below.
static_assert(sizeof(WGPUInstanceDescriptor) == 32);
static_assert(offsetof(WGPUInstanceDescriptor, nextInChain) == 0);
static_assert(offsetof(WGPUInstanceDescriptor, capabilities) == 8);

// The 4-byte sType at 8 is followed by 4 bytes of tail padding, which brings the header to 16; the
// chained source structs at the end place their first own field at 16 for this reason.
static_assert(sizeof(WGPUChainedStruct) == 16);
static_assert(offsetof(WGPUChainedStruct, next) == 0);
static_assert(offsetof(WGPUChainedStruct, sType) == 8);

// timedWaitAnyEnable is a 4-byte WGPUBool at 8, yet the next field starts at 16, so the 8-byte
// timedWaitAnyMaxCount forces a 4-byte gap; 16 + 8 = 24.
static_assert(sizeof(WGPUInstanceCapabilities) == 24);
static_assert(offsetof(WGPUInstanceCapabilities, nextInChain) == 0);
static_assert(offsetof(WGPUInstanceCapabilities, timedWaitAnyEnable) == 8);
static_assert(offsetof(WGPUInstanceCapabilities, timedWaitAnyMaxCount) == 16);

// There is no padding: featureLevel, powerPreference, the 4-byte forceFallbackAdapter and
// backendType fill bytes 8 to 24 exactly, and compatibleSurface takes the last 8 bytes.
static_assert(sizeof(WGPURequestAdapterOptions) == 32);
static_assert(offsetof(WGPURequestAdapterOptions, nextInChain) == 0);
static_assert(offsetof(WGPURequestAdapterOptions, featureLevel) == 8);
static_assert(offsetof(WGPURequestAdapterOptions, powerPreference) == 12);
static_assert(offsetof(WGPURequestAdapterOptions, forceFallbackAdapter) == 16);
static_assert(offsetof(WGPURequestAdapterOptions, backendType) == 20);
static_assert(offsetof(WGPURequestAdapterOptions, compatibleSurface) == 24);

// Every callback-info struct in this file that has a mode uses this shape: an 8-byte chain, then a
// 4-byte mode padded to 16, then callback and two userdata slots of 8 bytes each, so 16 + 3 × 8 =
// 40.
static_assert(sizeof(WGPURequestAdapterCallbackInfo) == 40);
static_assert(offsetof(WGPURequestAdapterCallbackInfo, nextInChain) == 0);
static_assert(offsetof(WGPURequestAdapterCallbackInfo, mode) == 8);
static_assert(offsetof(WGPURequestAdapterCallbackInfo, callback) == 16);
static_assert(offsetof(WGPURequestAdapterCallbackInfo, userdata1) == 24);
static_assert(offsetof(WGPURequestAdapterCallbackInfo, userdata2) == 32);

// A future is a single 8-byte id, so its whole size is that one field.
static_assert(sizeof(WGPUFuture) == 8);
static_assert(offsetof(WGPUFuture, id) == 0);

// 24 is the 8-byte chain plus the 16-byte WGPUStringView label; the queue, shader module, command
// encoder and command buffer descriptors below assert this same layout.
static_assert(sizeof(WGPUSurfaceDescriptor) == 24);
static_assert(offsetof(WGPUSurfaceDescriptor, nextInChain) == 0);
static_assert(offsetof(WGPUSurfaceDescriptor, label) == 8);

// A string view holds an 8-byte data pointer followed by an 8-byte length, so each label or entry
// point in these structs occupies 16 bytes.
static_assert(sizeof(WGPUStringView) == 16);
static_assert(offsetof(WGPUStringView, data) == 0);
static_assert(offsetof(WGPUStringView, length) == 8);

// completed is a 4-byte WGPUBool after the 8-byte future, and tail padding rounds the struct up to
// 16, so in an array of wait infos each future stays 8-byte aligned.
static_assert(sizeof(WGPUFutureWaitInfo) == 16);
static_assert(offsetof(WGPUFutureWaitInfo, future) == 0);
static_assert(offsetof(WGPUFutureWaitInfo, completed) == 8);

// Four 16-byte string views fill bytes 8 to 72 (starting at 8, 24, 40 and 56), then six 4-byte
// fields fill 72 to 96 with no padding.
static_assert(sizeof(WGPUAdapterInfo) == 96);
static_assert(offsetof(WGPUAdapterInfo, nextInChain) == 0);
static_assert(offsetof(WGPUAdapterInfo, vendor) == 8);
static_assert(offsetof(WGPUAdapterInfo, architecture) == 24);
static_assert(offsetof(WGPUAdapterInfo, device) == 40);
static_assert(offsetof(WGPUAdapterInfo, description) == 56);
static_assert(offsetof(WGPUAdapterInfo, backendType) == 72);
static_assert(offsetof(WGPUAdapterInfo, adapterType) == 76);
static_assert(offsetof(WGPUAdapterInfo, vendorID) == 80);
static_assert(offsetof(WGPUAdapterInfo, deviceID) == 84);
static_assert(offsetof(WGPUAdapterInfo, subgroupMinSize) == 88);
static_assert(offsetof(WGPUAdapterInfo, subgroupMaxSize) == 92);

// Traced layout: label ends at 24; the feature count and pointer fill 24–40; requiredLimits fills
// 40–48; defaultQueue is embedded by value at 48–72; the 40-byte device-lost info fills 72–112;
// the 32-byte uncaptured-error info fills 112–144.
static_assert(sizeof(WGPUDeviceDescriptor) == 144);
static_assert(offsetof(WGPUDeviceDescriptor, nextInChain) == 0);
static_assert(offsetof(WGPUDeviceDescriptor, label) == 8);
static_assert(offsetof(WGPUDeviceDescriptor, requiredFeatureCount) == 24);
static_assert(offsetof(WGPUDeviceDescriptor, requiredFeatures) == 32);
static_assert(offsetof(WGPUDeviceDescriptor, requiredLimits) == 40);
// This span of 24 bytes must equal sizeof(WGPUQueueDescriptor), asserted below, because 48 + 24 =
// 72 is where deviceLostCallbackInfo begins.
static_assert(offsetof(WGPUDeviceDescriptor, defaultQueue) == 48);
static_assert(offsetof(WGPUDeviceDescriptor, deviceLostCallbackInfo) == 72);
static_assert(offsetof(WGPUDeviceDescriptor, uncapturedErrorCallbackInfo) == 112);

// Most limits are 4 bytes wide. The exceptions are the two binding sizes and maxBufferSize, which
// are 8 bytes wide and so need 8-byte alignment.
static_assert(sizeof(WGPULimits) == 152);
static_assert(offsetof(WGPULimits, nextInChain) == 0);
static_assert(offsetof(WGPULimits, maxTextureDimension1D) == 8);
static_assert(offsetof(WGPULimits, maxTextureDimension2D) == 12);
static_assert(offsetof(WGPULimits, maxTextureDimension3D) == 16);
static_assert(offsetof(WGPULimits, maxTextureArrayLayers) == 20);
static_assert(offsetof(WGPULimits, maxBindGroups) == 24);
static_assert(offsetof(WGPULimits, maxBindGroupsPlusVertexBuffers) == 28);
static_assert(offsetof(WGPULimits, maxBindingsPerBindGroup) == 32);
static_assert(offsetof(WGPULimits, maxDynamicUniformBuffersPerPipelineLayout) == 36);
static_assert(offsetof(WGPULimits, maxDynamicStorageBuffersPerPipelineLayout) == 40);
static_assert(offsetof(WGPULimits, maxSampledTexturesPerShaderStage) == 44);
static_assert(offsetof(WGPULimits, maxSamplersPerShaderStage) == 48);
static_assert(offsetof(WGPULimits, maxStorageBuffersPerShaderStage) == 52);
static_assert(offsetof(WGPULimits, maxStorageTexturesPerShaderStage) == 56);
static_assert(offsetof(WGPULimits, maxUniformBuffersPerShaderStage) == 60);
// This field is 8 bytes wide because the next field starts at 72; maxStorageBufferBindingSize
// likewise runs from 72 to 80.
static_assert(offsetof(WGPULimits, maxUniformBufferBindingSize) == 64);
static_assert(offsetof(WGPULimits, maxStorageBufferBindingSize) == 72);
static_assert(offsetof(WGPULimits, minUniformBufferOffsetAlignment) == 80);
static_assert(offsetof(WGPULimits, minStorageBufferOffsetAlignment) == 84);
// maxVertexBuffers ends at 92, and the 8-byte maxBufferSize must start on a multiple of 8, so
// bytes 92–96 are padding.
static_assert(offsetof(WGPULimits, maxVertexBuffers) == 88);
static_assert(offsetof(WGPULimits, maxBufferSize) == 96);
static_assert(offsetof(WGPULimits, maxVertexAttributes) == 104);
static_assert(offsetof(WGPULimits, maxVertexBufferArrayStride) == 108);
static_assert(offsetof(WGPULimits, maxInterStageShaderVariables) == 112);
static_assert(offsetof(WGPULimits, maxColorAttachments) == 116);
static_assert(offsetof(WGPULimits, maxColorAttachmentBytesPerSample) == 120);
static_assert(offsetof(WGPULimits, maxComputeWorkgroupStorageSize) == 124);
static_assert(offsetof(WGPULimits, maxComputeInvocationsPerWorkgroup) == 128);
static_assert(offsetof(WGPULimits, maxComputeWorkgroupSizeX) == 132);
static_assert(offsetof(WGPULimits, maxComputeWorkgroupSizeY) == 136);
static_assert(offsetof(WGPULimits, maxComputeWorkgroupSizeZ) == 140);
static_assert(offsetof(WGPULimits, maxComputeWorkgroupsPerDimension) == 144);
// The last 4-byte limit ends at 152, which is already a multiple of 8, so the struct has no tail
// padding.
static_assert(offsetof(WGPULimits, maxImmediateSize) == 148);

static_assert(sizeof(WGPUQueueDescriptor) == 24);
static_assert(offsetof(WGPUQueueDescriptor, nextInChain) == 0);
static_assert(offsetof(WGPUQueueDescriptor, label) == 8);

// This uses the same 40-byte callback shape as the adapter request, with mode padded out to 16.
static_assert(sizeof(WGPUDeviceLostCallbackInfo) == 40);
static_assert(offsetof(WGPUDeviceLostCallbackInfo, nextInChain) == 0);
static_assert(offsetof(WGPUDeviceLostCallbackInfo, mode) == 8);
static_assert(offsetof(WGPUDeviceLostCallbackInfo, callback) == 16);
static_assert(offsetof(WGPUDeviceLostCallbackInfo, userdata1) == 24);
static_assert(offsetof(WGPUDeviceLostCallbackInfo, userdata2) == 32);

// Unlike the other callback infos, this one has no mode, so callback moves up to 8 and the struct
// is 8 bytes shorter, at 32.
static_assert(sizeof(WGPUUncapturedErrorCallbackInfo) == 32);
static_assert(offsetof(WGPUUncapturedErrorCallbackInfo, nextInChain) == 0);
static_assert(offsetof(WGPUUncapturedErrorCallbackInfo, callback) == 8);
static_assert(offsetof(WGPUUncapturedErrorCallbackInfo, userdata1) == 16);
static_assert(offsetof(WGPUUncapturedErrorCallbackInfo, userdata2) == 24);

static_assert(sizeof(WGPURequestDeviceCallbackInfo) == 40);
static_assert(offsetof(WGPURequestDeviceCallbackInfo, nextInChain) == 0);
static_assert(offsetof(WGPURequestDeviceCallbackInfo, mode) == 8);
static_assert(offsetof(WGPURequestDeviceCallbackInfo, callback) == 16);
static_assert(offsetof(WGPURequestDeviceCallbackInfo, userdata1) == 24);
static_assert(offsetof(WGPURequestDeviceCallbackInfo, userdata2) == 32);

// There is no chain pointer: the 8-byte count sits at 0 and the feature array pointer at 8.
static_assert(sizeof(WGPUSupportedFeatures) == 16);
static_assert(offsetof(WGPUSupportedFeatures, featureCount) == 0);
static_assert(offsetof(WGPUSupportedFeatures, features) == 8);

// usage is an 8-byte WGPUFlags at 24, size is an 8-byte value at 32, and mappedAtCreation is a
// 4-byte WGPUBool at 40 padded to 48.
static_assert(sizeof(WGPUBufferDescriptor) == 48);
static_assert(offsetof(WGPUBufferDescriptor, nextInChain) == 0);
static_assert(offsetof(WGPUBufferDescriptor, label) == 8);
static_assert(offsetof(WGPUBufferDescriptor, usage) == 24);
static_assert(offsetof(WGPUBufferDescriptor, size) == 32);
static_assert(offsetof(WGPUBufferDescriptor, mappedAtCreation) == 40);

// Traced layout: usage fills 24–32, dimension 32–36, the 12-byte size 36–48, and format,
// mipLevelCount and sampleCount 48–60; bytes 60–64 are padding; viewFormatCount fills 64–72 and
// viewFormats 72–80.
static_assert(sizeof(WGPUTextureDescriptor) == 80);
static_assert(offsetof(WGPUTextureDescriptor, nextInChain) == 0);
static_assert(offsetof(WGPUTextureDescriptor, label) == 8);
static_assert(offsetof(WGPUTextureDescriptor, usage) == 24);
static_assert(offsetof(WGPUTextureDescriptor, dimension) == 32);
// The extent can start at the 4-aligned offset 36 because its fields are all 4 bytes; its own size
// of 12 is asserted below.
static_assert(offsetof(WGPUTextureDescriptor, size) == 36);
static_assert(offsetof(WGPUTextureDescriptor, format) == 48);
static_assert(offsetof(WGPUTextureDescriptor, mipLevelCount) == 52);
static_assert(offsetof(WGPUTextureDescriptor, sampleCount) == 56);
static_assert(offsetof(WGPUTextureDescriptor, viewFormatCount) == 64);
static_assert(offsetof(WGPUTextureDescriptor, viewFormats) == 72);

// It has three 4-byte fields and no chain, so the struct aligns to 4 and embeds with no gaps.
static_assert(sizeof(WGPUExtent3D) == 12);
static_assert(offsetof(WGPUExtent3D, width) == 0);
static_assert(offsetof(WGPUExtent3D, height) == 4);
static_assert(offsetof(WGPUExtent3D, depthOrArrayLayers) == 8);

// Ten 4-byte fields run from 24 in steps of 4; the last, maxAnisotropy at 60, ends exactly at 64.
static_assert(sizeof(WGPUSamplerDescriptor) == 64);
static_assert(offsetof(WGPUSamplerDescriptor, nextInChain) == 0);
static_assert(offsetof(WGPUSamplerDescriptor, label) == 8);
static_assert(offsetof(WGPUSamplerDescriptor, addressModeU) == 24);
static_assert(offsetof(WGPUSamplerDescriptor, addressModeV) == 28);
static_assert(offsetof(WGPUSamplerDescriptor, addressModeW) == 32);
static_assert(offsetof(WGPUSamplerDescriptor, magFilter) == 36);
static_assert(offsetof(WGPUSamplerDescriptor, minFilter) == 40);
static_assert(offsetof(WGPUSamplerDescriptor, mipmapFilter) == 44);
static_assert(offsetof(WGPUSamplerDescriptor, lodMinClamp) == 48);
static_assert(offsetof(WGPUSamplerDescriptor, lodMaxClamp) == 52);
static_assert(offsetof(WGPUSamplerDescriptor, compare) == 56);
static_assert(offsetof(WGPUSamplerDescriptor, maxAnisotropy) == 60);

static_assert(sizeof(WGPUShaderModuleDescriptor) == 24);
static_assert(offsetof(WGPUShaderModuleDescriptor, nextInChain) == 0);
static_assert(offsetof(WGPUShaderModuleDescriptor, label) == 8);

// After the label, an 8-byte entryCount sits at 24 and the entries pointer at 32, giving 40.
static_assert(sizeof(WGPUBindGroupLayoutDescriptor) == 40);
static_assert(offsetof(WGPUBindGroupLayoutDescriptor, nextInChain) == 0);
static_assert(offsetof(WGPUBindGroupLayoutDescriptor, label) == 8);
static_assert(offsetof(WGPUBindGroupLayoutDescriptor, entryCount) == 24);
static_assert(offsetof(WGPUBindGroupLayoutDescriptor, entries) == 32);

// Traced layout: binding at 8 plus 4 bytes of padding; visibility as 8-byte flags at 16;
// bindingArraySize at 24 plus padding; then four embedded layouts: buffer 32–56, sampler 56–72,
// texture 72–96 and storageTexture 96–120.
static_assert(sizeof(WGPUBindGroupLayoutEntry) == 120);
static_assert(offsetof(WGPUBindGroupLayoutEntry, nextInChain) == 0);
static_assert(offsetof(WGPUBindGroupLayoutEntry, binding) == 8);
static_assert(offsetof(WGPUBindGroupLayoutEntry, visibility) == 16);
static_assert(offsetof(WGPUBindGroupLayoutEntry, bindingArraySize) == 24);
// The gaps between these four offsets must equal the 24, 16 and 24 byte sizes asserted for the
// buffer, sampler and texture binding layouts just below, so a size change in any of them also
// breaks these lines.
static_assert(offsetof(WGPUBindGroupLayoutEntry, buffer) == 32);
static_assert(offsetof(WGPUBindGroupLayoutEntry, sampler) == 56);
static_assert(offsetof(WGPUBindGroupLayoutEntry, texture) == 72);
static_assert(offsetof(WGPUBindGroupLayoutEntry, storageTexture) == 96);

// type and hasDynamicOffset share the 8–16 slot as two 4-byte fields, which lets the 8-byte
// minBindingSize start at 16.
static_assert(sizeof(WGPUBufferBindingLayout) == 24);
static_assert(offsetof(WGPUBufferBindingLayout, nextInChain) == 0);
static_assert(offsetof(WGPUBufferBindingLayout, type) == 8);
static_assert(offsetof(WGPUBufferBindingLayout, hasDynamicOffset) == 12);
static_assert(offsetof(WGPUBufferBindingLayout, minBindingSize) == 16);

// A chain pointer and one 4-byte type end at 12, and the struct pads to 16.
static_assert(sizeof(WGPUSamplerBindingLayout) == 16);
static_assert(offsetof(WGPUSamplerBindingLayout, nextInChain) == 0);
static_assert(offsetof(WGPUSamplerBindingLayout, type) == 8);

// multisampled ends at 20; because the chain pointer makes the struct 8-aligned, it pads to 24.
static_assert(sizeof(WGPUTextureBindingLayout) == 24);
static_assert(offsetof(WGPUTextureBindingLayout, nextInChain) == 0);
static_assert(offsetof(WGPUTextureBindingLayout, sampleType) == 8);
static_assert(offsetof(WGPUTextureBindingLayout, viewDimension) == 12);
static_assert(offsetof(WGPUTextureBindingLayout, multisampled) == 16);

// Three 4-byte fields occupy 8–20, and the struct pads to 24 as the texture layout does.
static_assert(sizeof(WGPUStorageTextureBindingLayout) == 24);
static_assert(offsetof(WGPUStorageTextureBindingLayout, nextInChain) == 0);
static_assert(offsetof(WGPUStorageTextureBindingLayout, access) == 8);
static_assert(offsetof(WGPUStorageTextureBindingLayout, format) == 12);
static_assert(offsetof(WGPUStorageTextureBindingLayout, viewDimension) == 16);

// layout at 24 is an 8-byte handle, followed by entryCount at 32 and the entries pointer at 40.
static_assert(sizeof(WGPUBindGroupDescriptor) == 48);
static_assert(offsetof(WGPUBindGroupDescriptor, nextInChain) == 0);
static_assert(offsetof(WGPUBindGroupDescriptor, label) == 8);
static_assert(offsetof(WGPUBindGroupDescriptor, layout) == 24);
static_assert(offsetof(WGPUBindGroupDescriptor, entryCount) == 32);
static_assert(offsetof(WGPUBindGroupDescriptor, entries) == 40);

// binding at 8 is 4 bytes padded to 16; buffer, offset, size, sampler and textureView are each 8
// bytes, running from 16 to 56.
static_assert(sizeof(WGPUBindGroupEntry) == 56);
static_assert(offsetof(WGPUBindGroupEntry, nextInChain) == 0);
static_assert(offsetof(WGPUBindGroupEntry, binding) == 8);
static_assert(offsetof(WGPUBindGroupEntry, buffer) == 16);
static_assert(offsetof(WGPUBindGroupEntry, offset) == 24);
static_assert(offsetof(WGPUBindGroupEntry, size) == 32);
static_assert(offsetof(WGPUBindGroupEntry, sampler) == 40);
static_assert(offsetof(WGPUBindGroupEntry, textureView) == 48);

// immediateSize is 4 bytes at 40, padded to 48.
static_assert(sizeof(WGPUPipelineLayoutDescriptor) == 48);
static_assert(offsetof(WGPUPipelineLayoutDescriptor, nextInChain) == 0);
static_assert(offsetof(WGPUPipelineLayoutDescriptor, label) == 8);
static_assert(offsetof(WGPUPipelineLayoutDescriptor, bindGroupLayoutCount) == 24);
static_assert(offsetof(WGPUPipelineLayoutDescriptor, bindGroupLayouts) == 32);
static_assert(offsetof(WGPUPipelineLayoutDescriptor, immediateSize) == 40);

// Traced layout: layout fills 24–32, vertex is embedded as the 64-byte WGPUVertexState at 32–96,
// primitive as the 32-byte WGPUPrimitiveState at 96–128, and multisample as 24 bytes at 136–160.
static_assert(sizeof(WGPURenderPipelineDescriptor) == 168);
static_assert(offsetof(WGPURenderPipelineDescriptor, nextInChain) == 0);
static_assert(offsetof(WGPURenderPipelineDescriptor, label) == 8);
static_assert(offsetof(WGPURenderPipelineDescriptor, layout) == 24);
static_assert(offsetof(WGPURenderPipelineDescriptor, vertex) == 32);
static_assert(offsetof(WGPURenderPipelineDescriptor, primitive) == 96);
// This member is only 8 bytes wide although WGPUDepthStencilState is 72, so it refers to the state
// rather than embedding it; the same holds for fragment at 160, given the 64-byte
// WGPUFragmentState.
static_assert(offsetof(WGPURenderPipelineDescriptor, depthStencil) == 128);
static_assert(offsetof(WGPURenderPipelineDescriptor, multisample) == 136);
static_assert(offsetof(WGPURenderPipelineDescriptor, fragment) == 160);

// The module handle sits at 8 and the entryPoint string view at 16–32, then count-and-pointer
// pairs for constants (32, 40) and buffers (48, 56).
static_assert(sizeof(WGPUVertexState) == 64);
static_assert(offsetof(WGPUVertexState, nextInChain) == 0);
static_assert(offsetof(WGPUVertexState, module) == 8);
static_assert(offsetof(WGPUVertexState, entryPoint) == 16);
static_assert(offsetof(WGPUVertexState, constantCount) == 32);
static_assert(offsetof(WGPUVertexState, constants) == 40);
static_assert(offsetof(WGPUVertexState, bufferCount) == 48);
static_assert(offsetof(WGPUVertexState, buffers) == 56);

// key is a 16-byte string view at 8–24, and value takes the final 8 bytes.
static_assert(sizeof(WGPUConstantEntry) == 32);
static_assert(offsetof(WGPUConstantEntry, nextInChain) == 0);
static_assert(offsetof(WGPUConstantEntry, key) == 8);
static_assert(offsetof(WGPUConstantEntry, value) == 24);

// stepMode is 4 bytes and is padded, so the 8-byte arrayStride lands at 16; the attribute count
// and pointer follow at 24 and 32.
static_assert(sizeof(WGPUVertexBufferLayout) == 40);
static_assert(offsetof(WGPUVertexBufferLayout, nextInChain) == 0);
static_assert(offsetof(WGPUVertexBufferLayout, stepMode) == 8);
static_assert(offsetof(WGPUVertexBufferLayout, arrayStride) == 16);
static_assert(offsetof(WGPUVertexBufferLayout, attributeCount) == 24);
static_assert(offsetof(WGPUVertexBufferLayout, attributes) == 32);

// format is 4 bytes at 8 and padded, offset is 8 bytes at 16, and shaderLocation is 4 bytes at 24,
// padded to 32.
static_assert(sizeof(WGPUVertexAttribute) == 32);
static_assert(offsetof(WGPUVertexAttribute, nextInChain) == 0);
static_assert(offsetof(WGPUVertexAttribute, format) == 8);
static_assert(offsetof(WGPUVertexAttribute, offset) == 16);
static_assert(offsetof(WGPUVertexAttribute, shaderLocation) == 24);

// Five 4-byte fields run from 8; the last ends at 28 and the struct pads to 32.
static_assert(sizeof(WGPUPrimitiveState) == 32);
static_assert(offsetof(WGPUPrimitiveState, nextInChain) == 0);
static_assert(offsetof(WGPUPrimitiveState, topology) == 8);
static_assert(offsetof(WGPUPrimitiveState, stripIndexFormat) == 12);
static_assert(offsetof(WGPUPrimitiveState, frontFace) == 16);
static_assert(offsetof(WGPUPrimitiveState, cullMode) == 20);
static_assert(offsetof(WGPUPrimitiveState, unclippedDepth) == 24);

// Traced layout: format at 8, depthWriteEnabled at 12 and depthCompare at 16, then two embedded
// 16-byte stencil faces at 20 and 36, then five 4-byte fields filling 52–72.
static_assert(sizeof(WGPUDepthStencilState) == 72);
static_assert(offsetof(WGPUDepthStencilState, nextInChain) == 0);
static_assert(offsetof(WGPUDepthStencilState, format) == 8);
static_assert(offsetof(WGPUDepthStencilState, depthWriteEnabled) == 12);
static_assert(offsetof(WGPUDepthStencilState, depthCompare) == 16);
// WGPUStencilFaceState has no chain pointer and only 4-byte fields, so it aligns to 4 and can
// start at 20 rather than 24.
static_assert(offsetof(WGPUDepthStencilState, stencilFront) == 20);
static_assert(offsetof(WGPUDepthStencilState, stencilBack) == 36);
static_assert(offsetof(WGPUDepthStencilState, stencilReadMask) == 52);
static_assert(offsetof(WGPUDepthStencilState, stencilWriteMask) == 56);
static_assert(offsetof(WGPUDepthStencilState, depthBias) == 60);
static_assert(offsetof(WGPUDepthStencilState, depthBiasSlopeScale) == 64);
static_assert(offsetof(WGPUDepthStencilState, depthBiasClamp) == 68);

// Four 4-byte fields and no chain give 4 × 4 = 16.
static_assert(sizeof(WGPUStencilFaceState) == 16);
static_assert(offsetof(WGPUStencilFaceState, compare) == 0);
static_assert(offsetof(WGPUStencilFaceState, failOp) == 4);
static_assert(offsetof(WGPUStencilFaceState, depthFailOp) == 8);
static_assert(offsetof(WGPUStencilFaceState, passOp) == 12);

// count, mask and alphaToCoverageEnabled are each 4 bytes from 8; they end at 20 and the struct
// pads to 24.
static_assert(sizeof(WGPUMultisampleState) == 24);
static_assert(offsetof(WGPUMultisampleState, nextInChain) == 0);
static_assert(offsetof(WGPUMultisampleState, count) == 8);
static_assert(offsetof(WGPUMultisampleState, mask) == 12);
static_assert(offsetof(WGPUMultisampleState, alphaToCoverageEnabled) == 16);

// It shares WGPUVertexState's prefix through constants at 40; targets replace buffers in the last
// count-and-pointer pair.
static_assert(sizeof(WGPUFragmentState) == 64);
static_assert(offsetof(WGPUFragmentState, nextInChain) == 0);
static_assert(offsetof(WGPUFragmentState, module) == 8);
static_assert(offsetof(WGPUFragmentState, entryPoint) == 16);
static_assert(offsetof(WGPUFragmentState, constantCount) == 32);
static_assert(offsetof(WGPUFragmentState, constants) == 40);
static_assert(offsetof(WGPUFragmentState, targetCount) == 48);
static_assert(offsetof(WGPUFragmentState, targets) == 56);

// format is padded to 16; blend at 16 is 8 bytes though WGPUBlendState is 24, so it refers to the
// blend state; writeMask is an 8-byte flags value at 24.
static_assert(sizeof(WGPUColorTargetState) == 32);
static_assert(offsetof(WGPUColorTargetState, nextInChain) == 0);
static_assert(offsetof(WGPUColorTargetState, format) == 8);
static_assert(offsetof(WGPUColorTargetState, blend) == 16);
static_assert(offsetof(WGPUColorTargetState, writeMask) == 24);

// Two 12-byte components sit side by side, 12 + 12 = 24, with no chain and no padding.
static_assert(sizeof(WGPUBlendState) == 24);
static_assert(offsetof(WGPUBlendState, color) == 0);
static_assert(offsetof(WGPUBlendState, alpha) == 12);

static_assert(sizeof(WGPUBlendComponent) == 12);
static_assert(offsetof(WGPUBlendComponent, operation) == 0);
static_assert(offsetof(WGPUBlendComponent, srcFactor) == 4);
static_assert(offsetof(WGPUBlendComponent, dstFactor) == 8);

// compute embeds the 48-byte WGPUComputeState by value, so 32 + 48 = 80.
static_assert(sizeof(WGPUComputePipelineDescriptor) == 80);
static_assert(offsetof(WGPUComputePipelineDescriptor, nextInChain) == 0);
static_assert(offsetof(WGPUComputePipelineDescriptor, label) == 8);
static_assert(offsetof(WGPUComputePipelineDescriptor, layout) == 24);
static_assert(offsetof(WGPUComputePipelineDescriptor, compute) == 32);

// This is WGPUVertexState's first 48 bytes without the buffer pair.
static_assert(sizeof(WGPUComputeState) == 48);
static_assert(offsetof(WGPUComputeState, nextInChain) == 0);
static_assert(offsetof(WGPUComputeState, module) == 8);
static_assert(offsetof(WGPUComputeState, entryPoint) == 16);
static_assert(offsetof(WGPUComputeState, constantCount) == 32);
static_assert(offsetof(WGPUComputeState, constants) == 40);

static_assert(sizeof(WGPUCommandEncoderDescriptor) == 24);
static_assert(offsetof(WGPUCommandEncoderDescriptor, nextInChain) == 0);
static_assert(offsetof(WGPUCommandEncoderDescriptor, label) == 8);

// type and count are 4-byte fields packed into 24–32.
static_assert(sizeof(WGPUQuerySetDescriptor) == 32);
static_assert(offsetof(WGPUQuerySetDescriptor, nextInChain) == 0);
static_assert(offsetof(WGPUQuerySetDescriptor, label) == 8);
static_assert(offsetof(WGPUQuerySetDescriptor, type) == 24);
static_assert(offsetof(WGPUQuerySetDescriptor, count) == 28);

// This uses the same 40-byte callback shape as the other callback infos with a mode.
static_assert(sizeof(WGPUPopErrorScopeCallbackInfo) == 40);
static_assert(offsetof(WGPUPopErrorScopeCallbackInfo, nextInChain) == 0);
static_assert(offsetof(WGPUPopErrorScopeCallbackInfo, mode) == 8);
static_assert(offsetof(WGPUPopErrorScopeCallbackInfo, callback) == 16);
static_assert(offsetof(WGPUPopErrorScopeCallbackInfo, userdata1) == 24);
static_assert(offsetof(WGPUPopErrorScopeCallbackInfo, userdata2) == 32);

static_assert(sizeof(WGPUCreateComputePipelineAsyncCallbackInfo) == 40);
static_assert(offsetof(WGPUCreateComputePipelineAsyncCallbackInfo, nextInChain) == 0);
static_assert(offsetof(WGPUCreateComputePipelineAsyncCallbackInfo, mode) == 8);
static_assert(offsetof(WGPUCreateComputePipelineAsyncCallbackInfo, callback) == 16);
static_assert(offsetof(WGPUCreateComputePipelineAsyncCallbackInfo, userdata1) == 24);
static_assert(offsetof(WGPUCreateComputePipelineAsyncCallbackInfo, userdata2) == 32);

static_assert(sizeof(WGPUCreateRenderPipelineAsyncCallbackInfo) == 40);
static_assert(offsetof(WGPUCreateRenderPipelineAsyncCallbackInfo, nextInChain) == 0);
static_assert(offsetof(WGPUCreateRenderPipelineAsyncCallbackInfo, mode) == 8);
static_assert(offsetof(WGPUCreateRenderPipelineAsyncCallbackInfo, callback) == 16);
static_assert(offsetof(WGPUCreateRenderPipelineAsyncCallbackInfo, userdata1) == 24);
static_assert(offsetof(WGPUCreateRenderPipelineAsyncCallbackInfo, userdata2) == 32);

// There is no chain: the texture handle fills 0–8, mipLevel 8–12, the embedded 12-byte origin
// 12–24 and aspect 24–28, and the handle's 8-byte alignment pads the struct to 32.
static_assert(sizeof(WGPUTexelCopyTextureInfo) == 32);
static_assert(offsetof(WGPUTexelCopyTextureInfo, texture) == 0);
static_assert(offsetof(WGPUTexelCopyTextureInfo, mipLevel) == 8);
// The origin embeds at a 4-aligned offset for the same reason as WGPUExtent3D: all of its fields
// are 4 bytes.
static_assert(offsetof(WGPUTexelCopyTextureInfo, origin) == 12);
static_assert(offsetof(WGPUTexelCopyTextureInfo, aspect) == 24);

static_assert(sizeof(WGPUOrigin3D) == 12);
static_assert(offsetof(WGPUOrigin3D, x) == 0);
static_assert(offsetof(WGPUOrigin3D, y) == 4);
static_assert(offsetof(WGPUOrigin3D, z) == 8);

// An 8-byte offset is followed by two 4-byte row counts, 8 + 4 + 4 = 16.
static_assert(sizeof(WGPUTexelCopyBufferLayout) == 16);
static_assert(offsetof(WGPUTexelCopyBufferLayout, offset) == 0);
static_assert(offsetof(WGPUTexelCopyBufferLayout, bytesPerRow) == 8);
static_assert(offsetof(WGPUTexelCopyBufferLayout, rowsPerImage) == 12);

static_assert(sizeof(WGPUQueueWorkDoneCallbackInfo) == 40);
static_assert(offsetof(WGPUQueueWorkDoneCallbackInfo, nextInChain) == 0);
static_assert(offsetof(WGPUQueueWorkDoneCallbackInfo, mode) == 8);
static_assert(offsetof(WGPUQueueWorkDoneCallbackInfo, callback) == 16);
static_assert(offsetof(WGPUQueueWorkDoneCallbackInfo, userdata1) == 24);
static_assert(offsetof(WGPUQueueWorkDoneCallbackInfo, userdata2) == 32);

static_assert(sizeof(WGPUBufferMapCallbackInfo) == 40);
static_assert(offsetof(WGPUBufferMapCallbackInfo, nextInChain) == 0);
static_assert(offsetof(WGPUBufferMapCallbackInfo, mode) == 8);
static_assert(offsetof(WGPUBufferMapCallbackInfo, callback) == 16);
static_assert(offsetof(WGPUBufferMapCallbackInfo, userdata1) == 24);
static_assert(offsetof(WGPUBufferMapCallbackInfo, userdata2) == 32);

// Traced layout: format at 24, dimension at 28, four 4-byte mip and layer fields at 32–48, aspect
// at 48 plus 4 bytes of padding, and usage as 8-byte flags at 56–64.
static_assert(sizeof(WGPUTextureViewDescriptor) == 64);
static_assert(offsetof(WGPUTextureViewDescriptor, nextInChain) == 0);
static_assert(offsetof(WGPUTextureViewDescriptor, label) == 8);
static_assert(offsetof(WGPUTextureViewDescriptor, format) == 24);
static_assert(offsetof(WGPUTextureViewDescriptor, dimension) == 28);
static_assert(offsetof(WGPUTextureViewDescriptor, baseMipLevel) == 32);
static_assert(offsetof(WGPUTextureViewDescriptor, mipLevelCount) == 36);
static_assert(offsetof(WGPUTextureViewDescriptor, baseArrayLayer) == 40);
static_assert(offsetof(WGPUTextureViewDescriptor, arrayLayerCount) == 44);
static_assert(offsetof(WGPUTextureViewDescriptor, aspect) == 48);
static_assert(offsetof(WGPUTextureViewDescriptor, usage) == 56);

static_assert(sizeof(WGPUCompilationInfoCallbackInfo) == 40);
static_assert(offsetof(WGPUCompilationInfoCallbackInfo, nextInChain) == 0);
static_assert(offsetof(WGPUCompilationInfoCallbackInfo, mode) == 8);
static_assert(offsetof(WGPUCompilationInfoCallbackInfo, callback) == 16);
static_assert(offsetof(WGPUCompilationInfoCallbackInfo, userdata1) == 24);
static_assert(offsetof(WGPUCompilationInfoCallbackInfo, userdata2) == 32);

// Five 8-byte slots follow the label: count, colorAttachments, depthStencilAttachment,
// occlusionQuerySet and timestampWrites; the last is 8 bytes though WGPUPassTimestampWrites is 24,
// so it refers to it.
static_assert(sizeof(WGPURenderPassDescriptor) == 64);
static_assert(offsetof(WGPURenderPassDescriptor, nextInChain) == 0);
static_assert(offsetof(WGPURenderPassDescriptor, label) == 8);
static_assert(offsetof(WGPURenderPassDescriptor, colorAttachmentCount) == 24);
static_assert(offsetof(WGPURenderPassDescriptor, colorAttachments) == 32);
static_assert(offsetof(WGPURenderPassDescriptor, depthStencilAttachment) == 40);
static_assert(offsetof(WGPURenderPassDescriptor, occlusionQuerySet) == 48);
static_assert(offsetof(WGPURenderPassDescriptor, timestampWrites) == 56);

// view sits at 8, depthSlice is 4 bytes at 16 and padded, resolveTarget is at 24, loadOp and
// storeOp are at 32 and 36, and clearValue is embedded as the 32-byte WGPUColor, 40 + 32 = 72.
static_assert(sizeof(WGPURenderPassColorAttachment) == 72);
static_assert(offsetof(WGPURenderPassColorAttachment, nextInChain) == 0);
static_assert(offsetof(WGPURenderPassColorAttachment, view) == 8);
static_assert(offsetof(WGPURenderPassColorAttachment, depthSlice) == 16);
static_assert(offsetof(WGPURenderPassColorAttachment, resolveTarget) == 24);
static_assert(offsetof(WGPURenderPassColorAttachment, loadOp) == 32);
static_assert(offsetof(WGPURenderPassColorAttachment, storeOp) == 36);
static_assert(offsetof(WGPURenderPassColorAttachment, clearValue) == 40);

// Four 8-byte channels give WGPUColor 8-byte alignment, which clearValue's offset of 40 satisfies.
static_assert(sizeof(WGPUColor) == 32);
static_assert(offsetof(WGPUColor, r) == 0);
static_assert(offsetof(WGPUColor, g) == 8);
static_assert(offsetof(WGPUColor, b) == 16);
static_assert(offsetof(WGPUColor, a) == 24);

// After the view, eight 4-byte fields run from 16 to 48 with no gaps, so depthClearValue at 24 is
// a 4-byte value.
static_assert(sizeof(WGPURenderPassDepthStencilAttachment) == 48);
static_assert(offsetof(WGPURenderPassDepthStencilAttachment, nextInChain) == 0);
static_assert(offsetof(WGPURenderPassDepthStencilAttachment, view) == 8);
static_assert(offsetof(WGPURenderPassDepthStencilAttachment, depthLoadOp) == 16);
static_assert(offsetof(WGPURenderPassDepthStencilAttachment, depthStoreOp) == 20);
static_assert(offsetof(WGPURenderPassDepthStencilAttachment, depthClearValue) == 24);
static_assert(offsetof(WGPURenderPassDepthStencilAttachment, depthReadOnly) == 28);
static_assert(offsetof(WGPURenderPassDepthStencilAttachment, stencilLoadOp) == 32);
static_assert(offsetof(WGPURenderPassDepthStencilAttachment, stencilStoreOp) == 36);
static_assert(offsetof(WGPURenderPassDepthStencilAttachment, stencilClearValue) == 40);
static_assert(offsetof(WGPURenderPassDepthStencilAttachment, stencilReadOnly) == 44);

// Two 4-byte write indices at 16 and 20 fill the struct to 24.
static_assert(sizeof(WGPUPassTimestampWrites) == 24);
static_assert(offsetof(WGPUPassTimestampWrites, nextInChain) == 0);
static_assert(offsetof(WGPUPassTimestampWrites, querySet) == 8);
static_assert(offsetof(WGPUPassTimestampWrites, beginningOfPassWriteIndex) == 16);
static_assert(offsetof(WGPUPassTimestampWrites, endOfPassWriteIndex) == 20);

// timestampWrites at 24 is an 8-byte reference, giving 32.
static_assert(sizeof(WGPUComputePassDescriptor) == 32);
static_assert(offsetof(WGPUComputePassDescriptor, nextInChain) == 0);
static_assert(offsetof(WGPUComputePassDescriptor, label) == 8);
static_assert(offsetof(WGPUComputePassDescriptor, timestampWrites) == 24);

// There is no chain: the 16-byte WGPUTexelCopyBufferLayout is embedded at 0 and the buffer handle
// follows at 16.
static_assert(sizeof(WGPUTexelCopyBufferInfo) == 24);
static_assert(offsetof(WGPUTexelCopyBufferInfo, layout) == 0);
static_assert(offsetof(WGPUTexelCopyBufferInfo, buffer) == 16);

static_assert(sizeof(WGPUCommandBufferDescriptor) == 24);
static_assert(offsetof(WGPUCommandBufferDescriptor, nextInChain) == 0);
static_assert(offsetof(WGPUCommandBufferDescriptor, label) == 8);

// Traced layout: device at 8, format at 16 and padded, usage as 8-byte flags at 24, width and
// height at 32 and 36, viewFormatCount at 40, viewFormats at 48, alphaMode at 56, and presentMode
// at 60, ending at 64.
static_assert(sizeof(WGPUSurfaceConfiguration) == 64);
static_assert(offsetof(WGPUSurfaceConfiguration, nextInChain) == 0);
static_assert(offsetof(WGPUSurfaceConfiguration, device) == 8);
static_assert(offsetof(WGPUSurfaceConfiguration, format) == 16);
static_assert(offsetof(WGPUSurfaceConfiguration, usage) == 24);
static_assert(offsetof(WGPUSurfaceConfiguration, width) == 32);
static_assert(offsetof(WGPUSurfaceConfiguration, height) == 36);
static_assert(offsetof(WGPUSurfaceConfiguration, viewFormatCount) == 40);
static_assert(offsetof(WGPUSurfaceConfiguration, viewFormats) == 48);
static_assert(offsetof(WGPUSurfaceConfiguration, alphaMode) == 56);
static_assert(offsetof(WGPUSurfaceConfiguration, presentMode) == 60);

// status is 4 bytes at 16, padded to 24.
static_assert(sizeof(WGPUSurfaceTexture) == 24);
static_assert(offsetof(WGPUSurfaceTexture, nextInChain) == 0);
static_assert(offsetof(WGPUSurfaceTexture, texture) == 8);
static_assert(offsetof(WGPUSurfaceTexture, status) == 16);

// usages are 8-byte flags at 8, followed by three 16-byte count-and-pointer pairs for formats,
// present modes and alpha modes, 16 + 3 × 16 = 64.
static_assert(sizeof(WGPUSurfaceCapabilities) == 64);
static_assert(offsetof(WGPUSurfaceCapabilities, nextInChain) == 0);
static_assert(offsetof(WGPUSurfaceCapabilities, usages) == 8);
static_assert(offsetof(WGPUSurfaceCapabilities, formatCount) == 16);
static_assert(offsetof(WGPUSurfaceCapabilities, formats) == 24);
static_assert(offsetof(WGPUSurfaceCapabilities, presentModeCount) == 32);
static_assert(offsetof(WGPUSurfaceCapabilities, presentModes) == 40);
static_assert(offsetof(WGPUSurfaceCapabilities, alphaModeCount) == 48);
static_assert(offsetof(WGPUSurfaceCapabilities, alphaModes) == 56);

// Chained sources and compilation messages are not in the library's layout dump; their layout
// follows from the standard interface (a chain header, then pointer-sized fields).
static_assert(sizeof(WGPUShaderSourceWGSL) == 32);
// code begins at 16, which is sizeof(WGPUChainedStruct), so the chain header is embedded at offset
// 0 and the 16-byte code string view ends at 32.
static_assert(offsetof(WGPUShaderSourceWGSL, code) == 16);
// The chain header fills 0–16, then display and window take one 8-byte slot each.
static_assert(sizeof(WGPUSurfaceSourceXlibWindow) == 32);
static_assert(offsetof(WGPUSurfaceSourceXlibWindow, display) == 16);
static_assert(offsetof(WGPUSurfaceSourceXlibWindow, window) == 24);
// It has the same shape as the Xlib source: a 16-byte header, then two 8-byte fields.
static_assert(sizeof(WGPUSurfaceSourceWaylandSurface) == 32);
static_assert(offsetof(WGPUSurfaceSourceWaylandSurface, display) == 16);
static_assert(offsetof(WGPUSurfaceSourceWaylandSurface, surface) == 24);
// The message string view fills 8–24, the 4-byte type is padded to 32, and 8-byte slots run from
// lineNum at 32 up to length at 56, which ends at 64.
static_assert(sizeof(WGPUCompilationMessage) == 64);
static_assert(offsetof(WGPUCompilationMessage, message) == 8);
static_assert(offsetof(WGPUCompilationMessage, type) == 24);
static_assert(offsetof(WGPUCompilationMessage, lineNum) == 32);
static_assert(offsetof(WGPUCompilationMessage, length) == 56);
// messages at 16 is 8 bytes wide, giving 24.
static_assert(sizeof(WGPUCompilationInfo) == 24);
static_assert(offsetof(WGPUCompilationInfo, messages) == 16);

}  // namespace
